/*
 * Computes MD5 through OpenSSL's EVP interface. The one-run digest and its hexadecimal form both
 * end up in the two-run function, which holds the only calls into the library.
 */
#include "backend/protocol/Md5.h"

#include "platform/runtime/TextEncoding.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace TavrikLib::ServerShared
{

namespace
{

struct ContextDeleter
{
	void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

Md5::Digest Md5::MD5byteArray(std::span<const uint8_t> data)
{
	// An empty second run adds nothing to the hash, so this equals the digest of `data` alone.
	return MD5ofTwo(data, {});
}

Md5::Digest Md5::MD5ofTwo(std::span<const uint8_t> first, std::span<const uint8_t> second)
{
	const std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
	Digest digest{};
	unsigned int length = 0;
	// The chain stops at the first failing step, and the unique_ptr frees the context even when
	// the throw below is taken.
	if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
	    EVP_DigestUpdate(context.get(), first.data(), first.size()) != 1 ||
	    EVP_DigestUpdate(context.get(), second.data(), second.size()) != 1 ||
	    EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
	{
		throw std::runtime_error("MD5 is not available from the crypto library");
	}
	return digest;
}

std::string Md5::MD5string(std::span<const uint8_t> data)
{
	return platform::runtime::ToHex(MD5byteArray(data));
}

} // namespace TavrikLib::ServerShared
