/*
 * Makes a key and a certificate signed by that same key, using OpenSSL in memory. The constructor
 * fills in the fields, adds extensions and signs last; a failed required step throws. The object
 * owns both handles until its destructor frees them.
 */
#include "tests/platform/http/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace platform::http::testing
{
namespace
{

void Require(bool ok, const char* step)
{
	if (!ok)
	{
		throw std::runtime_error(std::string("self-signed certificate: ") + step + " failed");
	}
}

void AddExtension(X509* certificate, int nid, const std::string& value)
{
	X509V3_CTX context;
	X509V3_set_ctx_nodb(&context);
	// Issuer and subject are the same certificate because it signs itself.
	X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
	X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
	Require(extension != nullptr, "extension");
	const int added = X509_add_ext(certificate, extension, -1);
	// X509_add_ext stores its own copy, so this one is freed before the result check can throw.
	X509_EXTENSION_free(extension);
	Require(added == 1, "adding an extension");
}

} // namespace

SelfSignedCertificate::SelfSignedCertificate(const std::string& ipAddress)
{
	key = EVP_EC_gen("P-256");
	Require(key != nullptr, "key generation");
	certificate = X509_new();
	Require(certificate != nullptr, "certificate");
	// The version field counts from zero: 2 means X.509 v3, which extensions require.
	X509_set_version(certificate, 2);
	ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
	constexpr long Day = 24L * 60L * 60L;
	X509_gmtime_adj(X509_getm_notBefore(certificate), -Day);
	X509_gmtime_adj(X509_getm_notAfter(certificate), Day);
	X509_NAME* name = X509_get_subject_name(certificate);
	X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(ipAddress.c_str()), -1,
	                           -1, 0);
	Require(X509_set_issuer_name(certificate, name) == 1, "issuer");
	Require(X509_set_pubkey(certificate, key) == 1, "public key");
	AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
	AddExtension(certificate, NID_subject_alt_name, "IP:" + ipAddress);
	// The signature covers everything set above, so later changes would invalidate it. Success
	// returns the signature's size, hence the test for > 0.
	Require(X509_sign(certificate, key, EVP_sha256()) > 0, "signing");
}

SelfSignedCertificate::~SelfSignedCertificate()
{
	X509_free(certificate);
	EVP_PKEY_free(key);
}

std::string SelfSignedCertificate::Pem() const
{
	BIO* bio = BIO_new(BIO_s_mem());
	Require(bio != nullptr && PEM_write_bio_X509(bio, certificate) == 1, "PEM writing");
	char* data = nullptr;
	const long size = BIO_get_mem_data(bio, &data);
	// The data belongs to the BIO and has no terminating zero, so it is copied by length before
	// BIO_free.
	std::string pem(data, static_cast<std::size_t>(size));
	BIO_free(bio);
	return pem;
}

} // namespace platform::http::testing
