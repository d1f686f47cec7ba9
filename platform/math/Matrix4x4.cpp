/*
 * Builds transform and projection matrices, inverts them and applies them to points and
 * directions. The builders start from Rotate, Identity or the all-zero default and overwrite only
 * the entries that differ. Products are formed column by column through GetColumn, while row edits
 * go through Transpose. Determinant and Inverse share one set of 2x2 minors, so the inverse needs
 * no separate 3x3 determinants.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/internal/RotationMatrix.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

namespace
{

[[noreturn]] void ThrowBadIndex(const char* what, int index)
{
	throw std::out_of_range(std::string("Matrix4x4 ") + what + " index out of range: " + std::to_string(index));
}

// The 2x2 minors for a Laplace expansion along the top two rows: s are those of rows 0-1, c those of rows 2-3, named
// by their column pair.
struct Minors
{
	// Inverse unpacks these twelve fields by position in a structured binding, so their order here
	// must match the names listed there.
	float s01, s02, s03, s12, s13, s23;
	float c01, c02, c03, c12, c13, c23;

	explicit Minors(const Matrix4x4& m)
		: s01(m.m00 * m.m11 - m.m10 * m.m01)
		, s02(m.m00 * m.m12 - m.m10 * m.m02)
		, s03(m.m00 * m.m13 - m.m10 * m.m03)
		, s12(m.m01 * m.m12 - m.m11 * m.m02)
		, s13(m.m01 * m.m13 - m.m11 * m.m03)
		, s23(m.m02 * m.m13 - m.m12 * m.m03)
		, c01(m.m20 * m.m31 - m.m30 * m.m21)
		, c02(m.m20 * m.m32 - m.m30 * m.m22)
		, c03(m.m20 * m.m33 - m.m30 * m.m23)
		, c12(m.m21 * m.m32 - m.m31 * m.m22)
		, c13(m.m21 * m.m33 - m.m31 * m.m23)
		, c23(m.m22 * m.m33 - m.m32 * m.m23)
	{
	}

	// Each s minor is paired with the c minor of the two columns it leaves out. For the diagonal
	// 2, 3, 4, 1 only s01 = 6 and c23 = 4 are non-zero, giving 24.
	float Determinant() const { return s01 * c23 - s02 * c13 + s03 * c12 + s12 * c03 - s13 * c02 + s23 * c01; }
};

} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
	// Scaling the rotation's columns equals multiplying by Scale on the right, without a full
	// matrix product. Their w is 0, so the bottom row stays (0, 0, 0, 1).
	Matrix4x4 result = Rotate(rotation);
	result.SetColumn(0, result.GetColumn(0) * scale.x);
	result.SetColumn(1, result.GetColumn(1) * scale.y);
	result.SetColumn(2, result.GetColumn(2) * scale.z);
	result.SetColumn(3, {position, 1.0f});
	return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset)
{
	Matrix4x4 result = Identity();
	result.SetColumn(3, {offset, 1.0f});
	return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation)
{
	// The factor 2 is 2 / |q|^2 for a unit quaternion; nothing here normalises, so another length
	// would not give a pure rotation.
	const auto matrix = internal::RotationMatrixOf(rotation.x, rotation.y, rotation.z, rotation.w, 2.0f);
	const auto& r = matrix.m;
	// The helper's array is indexed [row][column], whereas each group here is a column, hence the
	// first index runs within a group.
	return {{r[0][0], r[1][0], r[2][0], 0.0f},
	        {r[0][1], r[1][1], r[2][1], 0.0f},
	        {r[0][2], r[1][2], r[2][2], 0.0f},
	        {0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale)
{
	Matrix4x4 result;
	result.m00 = scale.x;
	result.m11 = scale.y;
	result.m22 = scale.z;
	result.m33 = 1.0f;
	return result;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
	// Cotangent of half the field of view: at 90 degrees it is 1, so a point with y = -z lands on
	// the top edge.
	const float focal = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
	const float depth = zNear - zFar;
	Matrix4x4 result;
	result.m00 = focal / aspect;
	result.m11 = focal;
	// With zNear 1 and zFar 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
	// 3 / 3 = 1.
	result.m22 = (zFar + zNear) / depth;
	result.m23 = 2.0f * zFar * zNear / depth;
	// Puts -z into w for the later divide; m33 must stay 0 for this.
	result.m32 = -1.0f;
	return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
	Matrix4x4 result;
	result.m00 = 2.0f / (right - left);
	result.m11 = 2.0f / (top - bottom);
	result.m22 = -2.0f / (zFar - zNear);
	// Moves the box centre to 0 after scaling: for 0 to 10, m00 is 0.2 and m03 is -1, so x = 0
	// maps to -1 and x = 10 to 1.
	result.m03 = -(right + left) / (right - left);
	result.m13 = -(top + bottom) / (top - bottom);
	result.m23 = -(zFar + zNear) / (zFar - zNear);
	result.m33 = 1.0f;
	return result;
}

float Matrix4x4::Determinant() const
{
	return Minors(*this).Determinant();
}

Matrix4x4 Matrix4x4::Inverse() const
{
	const Minors minors(*this);
	const float determinant = minors.Determinant();
	// Only an exact 0 is caught. A nearly singular matrix is still inverted, with possibly huge
	// entries, and a NaN determinant spreads NaN through the result.
	if (determinant == 0.0f)
	{
		return Zero();
	}
	const float k = 1.0f / determinant;
	const auto& [s01, s02, s03, s12, s13, s23, c01, c02, c03, c12, c13, c23] = minors;
	Matrix4x4 r;
	// Adjugate times 1 / determinant. Result columns 0 and 1 combine the c minors with rows 1 and
	// 0; columns 2 and 3 combine the s minors with rows 3 and 2. For the diagonal 2, 3, 4, 1, m00
	// is 3 * 4 / 24 = 0.5.
	r.m00 = (m11 * c23 - m12 * c13 + m13 * c12) * k;
	r.m01 = (-m01 * c23 + m02 * c13 - m03 * c12) * k;
	r.m02 = (m31 * s23 - m32 * s13 + m33 * s12) * k;
	r.m03 = (-m21 * s23 + m22 * s13 - m23 * s12) * k;
	r.m10 = (-m10 * c23 + m12 * c03 - m13 * c02) * k;
	r.m11 = (m00 * c23 - m02 * c03 + m03 * c02) * k;
	r.m12 = (-m30 * s23 + m32 * s03 - m33 * s02) * k;
	r.m13 = (m20 * s23 - m22 * s03 + m23 * s02) * k;
	r.m20 = (m10 * c13 - m11 * c03 + m13 * c01) * k;
	r.m21 = (-m00 * c13 + m01 * c03 - m03 * c01) * k;
	r.m22 = (m30 * s13 - m31 * s03 + m33 * s01) * k;
	r.m23 = (-m20 * s13 + m21 * s03 - m23 * s01) * k;
	r.m30 = (-m10 * c12 + m11 * c02 - m12 * c01) * k;
	r.m31 = (m00 * c12 - m01 * c02 + m02 * c01) * k;
	r.m32 = (-m30 * s12 + m31 * s02 - m32 * s01) * k;
	r.m33 = (m20 * s12 - m21 * s02 + m22 * s01) * k;
	return r;
}

Matrix4x4 Matrix4x4::Transpose() const
{
	// The constructor takes columns, so passing rows swaps the two.
	return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

Vector4 Matrix4x4::GetColumn(int index) const
{
	switch (index)
	{
		case 0:
			return {m00, m10, m20, m30};
		case 1:
			return {m01, m11, m21, m31};
		case 2:
			return {m02, m12, m22, m32};
		case 3:
			return {m03, m13, m23, m33};
		default:
			ThrowBadIndex("column", index);
	}
}

void Matrix4x4::SetColumn(int index, Vector4 column)
{
	switch (index)
	{
		case 0:
			m00 = column.x;
			m10 = column.y;
			m20 = column.z;
			m30 = column.w;
			break;
		case 1:
			m01 = column.x;
			m11 = column.y;
			m21 = column.z;
			m31 = column.w;
			break;
		case 2:
			m02 = column.x;
			m12 = column.y;
			m22 = column.z;
			m32 = column.w;
			break;
		case 3:
			m03 = column.x;
			m13 = column.y;
			m23 = column.z;
			m33 = column.w;
			break;
		default:
			ThrowBadIndex("column", index);
	}
}

Vector4 Matrix4x4::GetRow(int index) const
{
	switch (index)
	{
		case 0:
			return {m00, m01, m02, m03};
		case 1:
			return {m10, m11, m12, m13};
		case 2:
			return {m20, m21, m22, m23};
		case 3:
			return {m30, m31, m32, m33};
		default:
			ThrowBadIndex("row", index);
	}
}

void Matrix4x4::SetRow(int index, Vector4 row)
{
	// Checked up front so that the error names a row; SetColumn below would report a column.
	if (index < 0 || index > 3)
	{
		ThrowBadIndex("row", index);
	}
	Matrix4x4 transposed = Transpose();
	transposed.SetColumn(index, row);
	*this = transposed.Transpose();
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const
{
	// With a bottom row of (0, 0, 0, 1) w is 1 and the divide changes nothing; with Perspective w
	// is -z, which shrinks distant points.
	const Vector4 result = *this * Vector4(point, 1.0f);
	return static_cast<Vector3>(result) / result.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const
{
	// Matches MultiplyPoint only when the bottom row is (0, 0, 0, 1), since that row is ignored.
	return {m00 * point.x + m01 * point.y + m02 * point.z + m03, m10 * point.x + m11 * point.y + m12 * point.z + m13,
	        m20 * point.x + m21 * point.y + m22 * point.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 direction) const
{
	// Leaves out column 3, as if w were 0. Scale still applies, so a unit direction may not stay
	// unit length.
	return {m00 * direction.x + m01 * direction.y + m02 * direction.z,
	        m10 * direction.x + m11 * direction.y + m12 * direction.z,
	        m20 * direction.x + m21 * direction.y + m22 * direction.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
	// Each column of the product is a applied to the same column of b.
	return {a * b.GetColumn(0), a * b.GetColumn(1), a * b.GetColumn(2), a * b.GetColumn(3)};
}

Vector4 operator*(const Matrix4x4& matrix, Vector4 vector)
{
	return matrix.GetColumn(0) * vector.x + matrix.GetColumn(1) * vector.y + matrix.GetColumn(2) * vector.z +
	       matrix.GetColumn(3) * vector.w;
}

} // namespace platform::math
