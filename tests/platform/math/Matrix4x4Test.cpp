/*
 * Checks a 4x4 matrix type: building from position, rotation and scale, inversion, point and
 * vector transforms, projections, and row and column access. Matrices hold their basis in columns
 * and act on column vectors, which fixes both the constructor's argument order and the order of
 * products. Results are compared with values reached another way, such as the quaternion applied
 * directly or the identity expected from a matrix times its inverse. Tolerances are zero only
 * where the arithmetic is exact.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::math
{
namespace
{

using testing::Near;

::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance)
{
	// Compares column by column so that a failure names the first column that differs and prints
	// both versions of it.
	for (int column = 0; column < 4; ++column)
	{
		if (!Near(actual.GetColumn(column), expected.GetColumn(column), tolerance))
		{
			return ::testing::AssertionFailure()
			       << "column " << column << ": " << ::testing::PrintToString(actual.GetColumn(column)) << " vs "
			       << ::testing::PrintToString(expected.GetColumn(column));
		}
	}
	return ::testing::AssertionSuccess();
}

// One placement, shared by the inverse test and the transform-order test.
struct TrsCase
{
	Vector3 Position;
	Quaternion Rotation;
	Vector3 Scale;
};

// Ranges from no change at all to uneven scale with a mixed rotation. The mirrored row has a
// negative determinant, which an inverse must handle like any other nonzero one.
const TrsCase TrsCases[] = {
	{Vector3::Zero(), Quaternion::Identity(), Vector3::One()},
	{{1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::One()},
	{{-5.0f, 0.5f, 12.0f}, Quaternion::Euler(30.0f, -45.0f, 170.0f), {2.0f, 0.5f, 3.0f}},
	{{100.0f, -40.0f, 7.0f}, Quaternion::Euler(89.0f, 10.0f, 0.0f), {-1.0f, 1.0f, 1.0f}}, // mirrored
};

TEST(Matrix4x4, TrsTimesInverseIsIdentity)
{
	for (const TrsCase& c : TrsCases)
	{
		const Matrix4x4 trs = Matrix4x4::TRS(c.Position, c.Rotation, c.Scale);
		// Both orders are checked, as an inverse has to cancel from the left and from the right.
		EXPECT_TRUE(NearMatrix(trs * trs.Inverse(), Matrix4x4::Identity(), 1e-4f));
		EXPECT_TRUE(NearMatrix(trs.Inverse() * trs, Matrix4x4::Identity(), 1e-4f));
		// Rotation has determinant 1 and translation does not contribute, so only the scale
		// remains: 2 * 0.5 * 3 = 3 for the third row.
		EXPECT_NEAR(trs.Determinant(), c.Scale.x * c.Scale.y * c.Scale.z, 1e-4f);
	}
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves)
{
	const Vector3 point(1.0f, -2.0f, 0.5f);
	for (const TrsCase& c : TrsCases)
	{
		const Matrix4x4 trs = Matrix4x4::TRS(c.Position, c.Rotation, c.Scale);
		// The expected point is computed without a matrix, so an error in TRS cannot hide in both
		// sides.
		const Vector3 expected = c.Position + c.Rotation * Vector3::Scale(c.Scale, point);
		EXPECT_TRUE(Near(trs.MultiplyPoint3x4(point), expected, 1e-4f));
		EXPECT_TRUE(Near(trs.MultiplyPoint(point), expected, 1e-4f));
		// A vector is a direction, so the position is left out while rotation and scale still
		// apply.
		EXPECT_TRUE(Near(trs.MultiplyVector(point), c.Rotation * Vector3::Scale(c.Scale, point), 1e-4f));
		const Matrix4x4 composed =
			Matrix4x4::Translate(c.Position) * Matrix4x4::Rotate(c.Rotation) * Matrix4x4::Scale(c.Scale);
		EXPECT_TRUE(NearMatrix(trs, composed, 1e-5f));
	}
}

TEST(Matrix4x4, InverseOfAGeneralMatrix)
{
	// Projections and dense matrices use the bottom row that TRS leaves at (0, 0, 0, 1).
	const Matrix4x4 dense({2.0f, -1.0f, 0.5f, 3.0f}, {1.0f, 4.0f, -2.0f, 0.25f}, {-3.0f, 0.5f, 1.0f, 2.0f},
	                      {0.75f, 2.0f, -1.5f, 5.0f});
	// The dense matrix has no zero entries, so every term of the inverse counts, and its transpose
	// moves the last column into the bottom row.
	const Matrix4x4 cases[] = {dense, dense.Transpose(), Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f),
	                           Matrix4x4::Ortho(-4.0f, 6.0f, -1.0f, 3.0f, 0.5f, 100.0f)};
	for (const Matrix4x4& matrix : cases)
	{
		EXPECT_TRUE(NearMatrix(matrix * matrix.Inverse(), Matrix4x4::Identity(), 1e-4f));
		EXPECT_TRUE(NearMatrix(matrix.Inverse() * matrix, Matrix4x4::Identity(), 1e-4f));
		// The determinant of an inverse is the reciprocal of the original's, which ties
		// Determinant and Inverse together.
		EXPECT_NEAR(matrix.Determinant() * matrix.Inverse().Determinant(), 1.0f, 1e-4f);
	}
}

TEST(Matrix4x4, SingularMatrixInvertsToZero)
{
	// Scaling y by zero flattens space, so the determinant is 1 * 0 * 1 = 0 and no inverse exists.
	// Callers get the zero matrix instead of infinities or NaN.
	const Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
	EXPECT_EQ(flat.Determinant(), 0.0f);
	EXPECT_TRUE(NearMatrix(flat.Inverse(), Matrix4x4::Zero(), 0.0f));
}

TEST(Matrix4x4, MultiplyPointDividesByW)
{
	Matrix4x4 matrix = Matrix4x4::Identity();
	// This makes w = 2 for a point, and the next line adds 4 to x: (2, 4, 6) becomes (6, 4, 6)
	// with w 2, and dividing gives (3, 2, 3).
	matrix.m33 = 2.0f;
	matrix.m03 = 4.0f;
	const Vector3 point(2.0f, 4.0f, 6.0f);
	EXPECT_TRUE(Near(matrix.MultiplyPoint(point), Vector3(3.0f, 2.0f, 3.0f), 0.0f));
	EXPECT_TRUE(Near(matrix.MultiplyPoint3x4(point), Vector3(6.0f, 4.0f, 6.0f), 0.0f)); // bottom row ignored
	EXPECT_TRUE(Near(matrix.MultiplyVector(point), point, 0.0f));                       // translation ignored
	EXPECT_TRUE(Near(matrix * Vector4(point, 1.0f), Vector4(6.0f, 4.0f, 6.0f, 2.0f), 0.0f));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne)
{
	const float zNear = 0.3f;
	const float zFar = 1000.0f;
	const float aspect = 16.0f / 9.0f;
	const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, aspect, zNear, zFar);
	// The camera looks along negative z, so the near and far planes are at -zNear and -zFar
	// although both arguments are positive.
	EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, -zNear}).z, -1.0f, 1e-5f);
	EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, -zFar}).z, 1.0f, 1e-5f);
	// The top edge of the 60 degree view at distance d is at d * tan(30 degrees); the right edge aspect times that.
	const float distance = 10.0f;
	// At distance 10 this is about 5.77, and the corner's x is 16/9 of it, about 10.26; both must
	// land on the edge of the view at 1.
	const float halfHeight = distance * Mathf::Tan(30.0f * Mathf::Deg2Rad);
	const Vector3 corner = projection.MultiplyPoint({halfHeight * aspect, halfHeight, -distance});
	EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
	EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
	EXPECT_EQ((projection * Vector4(0.0f, 0.0f, -distance, 1.0f)).w, distance); // w = -z
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheUnitCube)
{
	const Matrix4x4 projection = Matrix4x4::Ortho(-4.0f, 6.0f, -1.0f, 3.0f, 0.5f, 100.0f);
	EXPECT_TRUE(Near(projection.MultiplyPoint({-4.0f, -1.0f, -0.5f}), Vector3(-1.0f, -1.0f, -1.0f), 1e-5f));
	EXPECT_TRUE(Near(projection.MultiplyPoint({6.0f, 3.0f, -100.0f}), Vector3(1.0f, 1.0f, 1.0f), 1e-5f));
	// The middle of the box maps to the origin: (-4 + 6) / 2 = 1, (-1 + 3) / 2 = 1 and -(0.5 +
	// 100) / 2 = -50.25.
	EXPECT_TRUE(Near(projection.MultiplyPoint({1.0f, 1.0f, -50.25f}), Vector3(0.0f, 0.0f, 0.0f), 1e-5f));
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst)
{
	const Matrix4x4 move = Matrix4x4::Translate({0.0f, 0.0f, 5.0f});
	const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0.0f, 90.0f, 0.0f));
	// Forward (0, 0, 1) is turned to (1, 0, 0) and then moved to (1, 0, 5). With the operands
	// swapped it is moved to (0, 0, 6) first and then turned to (6, 0, 0).
	EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::Forward()), Vector3(1.0f, 0.0f, 5.0f), 1e-5f));
	EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::Forward()), Vector3(6.0f, 0.0f, 0.0f), 1e-5f));
}

TEST(Matrix4x4, RowsColumnsAndTranspose)
{
	// The constructor takes columns, so the second argument is column 1, and row 1 collects the
	// second number of each: 2, 6, 10, 14.
	const Matrix4x4 matrix({1.0f, 2.0f, 3.0f, 4.0f}, {5.0f, 6.0f, 7.0f, 8.0f}, {9.0f, 10.0f, 11.0f, 12.0f},
	                       {13.0f, 14.0f, 15.0f, 16.0f});
	EXPECT_EQ(matrix.m10, 2.0f); // row 1, column 0
	EXPECT_EQ(matrix.m03, 13.0f);
	EXPECT_TRUE(Near(matrix.GetRow(1), Vector4(2.0f, 6.0f, 10.0f, 14.0f), 0.0f));
	EXPECT_TRUE(Near(matrix.Transpose().GetColumn(1), matrix.GetRow(1), 0.0f));
	Matrix4x4 edited = matrix;
	// Rows and columns share the same storage: the edit of row 2 shows up as the third entry of
	// column 3, and clearing column 0 later zeroes the first entry of row 2.
	edited.SetRow(2, {-1.0f, -2.0f, -3.0f, -4.0f});
	EXPECT_TRUE(Near(edited.GetColumn(3), Vector4(13.0f, 14.0f, -4.0f, 16.0f), 0.0f));
	edited.SetColumn(0, Vector4::Zero());
	EXPECT_TRUE(Near(edited.GetRow(2), Vector4(0.0f, -2.0f, -3.0f, -4.0f), 0.0f));
	// Both ends of the index range are covered, and the setters reject a bad index just as the
	// getters do.
	EXPECT_THROW(matrix.GetColumn(4), std::out_of_range);
	EXPECT_THROW(matrix.GetRow(-1), std::out_of_range);
	EXPECT_THROW(edited.SetColumn(4, Vector4::One()), std::out_of_range);
	EXPECT_THROW(edited.SetRow(4, Vector4::One()), std::out_of_range);
}

} // namespace
} // namespace platform::math
