#pragma once

namespace platform::math::internal
{

/// 3x3 rotation matrix for column vectors, m[row][column].
template <typename Real>
struct RotationMatrix
{
	Real m[3][3];
};

/// Rotation matrix of the quaternion (x, y, z, w). scale is 2 / (x^2 + y^2 + z^2 + w^2); passing 2 assumes a unit
/// quaternion and saves the division. Real is float for speed or double where the entries feed ill-conditioned
/// formulas (Euler angles near gimbal lock).
template <typename Real>
RotationMatrix<Real> RotationMatrixOf(Real x, Real y, Real z, Real w, Real scale)
{
	const Real xs = x * scale;
	const Real ys = y * scale;
	const Real zs = z * scale;
	const Real xx = x * xs;
	const Real yy = y * ys;
	const Real zz = z * zs;
	const Real xy = x * ys;
	const Real xz = x * zs;
	const Real yz = y * zs;
	const Real wx = w * xs;
	const Real wy = w * ys;
	const Real wz = w * zs;
	const Real one = 1;
	return {{{one - (yy + zz), xy - wz, xz + wy},
	         {xy + wz, one - (xx + zz), yz - wx},
	         {xz - wy, yz + wx, one - (xx + yy)}}};
}

} // namespace platform::math::internal
