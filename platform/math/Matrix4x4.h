#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform::math
{

/// 4x4 float matrix for column vectors: M * v, and A * B applies B first. Field mRC is row R, column C; the fields
/// are declared column by column (m00, m10, m20, m30, m01, ...), the order GL expects. The default value is all
/// zeros; use Identity().
struct Matrix4x4
{
	float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
	float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
	float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
	float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

	constexpr Matrix4x4() = default;
	constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
		: m00(column0.x)
		, m10(column0.y)
		, m20(column0.z)
		, m30(column0.w)
		, m01(column1.x)
		, m11(column1.y)
		, m21(column1.z)
		, m31(column1.w)
		, m02(column2.x)
		, m12(column2.y)
		, m22(column2.z)
		, m32(column2.w)
		, m03(column3.x)
		, m13(column3.y)
		, m23(column3.z)
		, m33(column3.w)
	{
	}

	static constexpr Matrix4x4 Zero() { return {}; }
	static constexpr Matrix4x4 Identity()
	{
		return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
	}
	/// Translate(position) * Rotate(rotation) * Scale(scale): scales first, then rotates, then moves.
	static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
	static Matrix4x4 Translate(Vector3 offset);
	/// [Limit: rotation of unit length]
	static Matrix4x4 Rotate(Quaternion rotation);
	static Matrix4x4 Scale(Vector3 scale);
	/// GL perspective projection: vertical field of view in degrees, aspect = width / height, clip planes at view
	/// distances zNear and zFar along -z (view space looks down -z). Maps z = -zNear to NDC -1 and z = -zFar to +1
	/// after the divide by w = -z. [Limit: 0 < zNear < zFar, 0 < fov < 180]
	static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
	/// GL orthographic projection of the box [left, right] x [bottom, top] x [-zNear, -zFar] onto the NDC cube; like
	/// Perspective, z = -zNear maps to -1 and z = -zFar to +1. [Limit: left != right, bottom != top, zNear != zFar]
	static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

	float Determinant() const;
	/// The inverse matrix, or Zero() when the determinant is exactly 0.
	Matrix4x4 Inverse() const;
	Matrix4x4 Transpose() const;

	/// Column or row by index 0..3; any other index throws std::out_of_range.
	Vector4 GetColumn(int index) const;
	void SetColumn(int index, Vector4 column);
	Vector4 GetRow(int index) const;
	void SetRow(int index, Vector4 row);

	/// point transformed with the divide by w, as a projection needs. w = 0 gives infinities or NaN.
	Vector3 MultiplyPoint(Vector3 point) const;
	/// point transformed by the top three rows only (affine transforms; faster, no divide).
	Vector3 MultiplyPoint3x4(Vector3 point) const;
	/// direction transformed by the upper 3x3 block (no translation).
	Vector3 MultiplyVector(Vector3 direction) const;
};

/// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, Vector4 vector);

} // namespace platform::math
