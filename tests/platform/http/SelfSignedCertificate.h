#pragma once

#include <memory>
#include <string>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace platform::http::testing
{

/// A P-256 key with a self-signed certificate for one IP address (subject alternative name), valid from a day
/// before to a day after it is made. Made in memory; Pem() writes the certificate as a trust bundle would.
class SelfSignedCertificate
{
public:
	explicit SelfSignedCertificate(const std::string& ipAddress);
	~SelfSignedCertificate();
	SelfSignedCertificate(const SelfSignedCertificate&) = delete;
	SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

	X509* Certificate() const { return certificate; }
	EVP_PKEY* Key() const { return key; }
	/// The certificate in PEM form.
	std::string Pem() const;

private:
	EVP_PKEY* key = nullptr;
	X509* certificate = nullptr;
};

} // namespace platform::http::testing
