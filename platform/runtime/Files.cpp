/*
 * Reads, writes, copies and deletes files through system calls, reporting failure by return value.
 * Whole-file writes and copies share one path: fill a uniquely named temporary file beside the
 * target, sync it, close it, rename it into place, then sync the folder. That order keeps the
 * target either old or complete. Appending skips this path and writes to the file directly.
 */
#include "platform/runtime/Files.h"

#include "platform/runtime/Guid.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace platform::runtime
{

namespace
{

constexpr int TemporaryNameAttempts = 8;
constexpr std::size_t CopyChunk = 64 * 1024;

// Owns a file descriptor; closes it unless released.
class FileHandle
{
public:
	explicit FileHandle(int descriptor) : fd(descriptor) {}
	FileHandle(const FileHandle&) = delete;
	FileHandle& operator=(const FileHandle&) = delete;
	~FileHandle()
	{
		if (fd >= 0)
		{
			::close(fd);
		}
	}

	int Get() const { return fd; }
	bool IsOpen() const { return fd >= 0; }

	/// Closes now, reporting whether the close succeeded.
	bool Close()
	{
		// The member is cleared before the close so that the destructor cannot close the same
		// number again, which by then may belong to a file opened by another thread.
		const int closing = fd;
		fd = -1;
		return ::close(closing) == 0;
	}

private:
	int fd;
};

int OpenRetrying(const char* path, int flags, mode_t mode)
{
	int fd = -1;
	do
	{
		fd = ::open(path, flags | O_CLOEXEC, mode);
	} while (fd < 0 && errno == EINTR);
	return fd;
}

// write may take fewer bytes than asked, so each round goes on after those already written: if 60
// of 100 bytes are accepted, the next call offers 40 from offset 60.
bool WriteAll(int fd, std::span<const uint8_t> bytes)
{
	std::size_t written = 0;
	while (written < bytes.size())
	{
		const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
		if (result < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return false;
		}
		written += static_cast<std::size_t>(result);
	}
	return true;
}

// A bare name such as "save.dat" has an empty parent, and opening an empty path fails, so the
// current folder stands in.
std::filesystem::path FolderOf(const std::filesystem::path& path)
{
	const std::filesystem::path parent = path.parent_path();
	return parent.empty() ? std::filesystem::path(".") : parent;
}

void SyncFolder(const std::filesystem::path& folder)
{
	FileHandle handle(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY, 0));
	if (handle.IsOpen())
	{
		::fsync(handle.Get()); // best effort: some file systems refuse directory syncs
	}
}

// Writes a temporary file beside `path` with `fill`, flushes it and renames it into place. The temporary file
// never outlives a failure.
bool ReplaceAtomically(const std::filesystem::path& path, bool overwrite, const std::function<bool(int)>& fill)
{
	const std::filesystem::path folder = FolderOf(path);
	std::filesystem::path temporary;
	int fd = -1;
	for (int attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt)
	{
		// Guid::NewGuid throws when the system gives no random bytes; callers get false instead.
		try
		{
			std::string name(1, '.');
			name += path.filename().string();
			name += ".tmp-";
			name += Guid::NewGuid().ToString();
			temporary = folder / name;
		}
		catch (const std::exception&)
		{
			return false;
		}
		// O_EXCL makes the open fail when the name is taken, so no existing file is overwritten;
		// only that error (EEXIST) is worth another name.
		fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
		if (fd < 0 && errno != EEXIST)
		{
			return false;
		}
	}
	if (fd < 0)
	{
		return false;
	}
	FileHandle handle(fd);
	// The data must reach the disk before the rename, or a power loss could leave the target name
	// on an incomplete file. In the next statement Close stands first so that it runs even after a
	// failed fill.
	bool ok = fill(handle.Get()) && ::fsync(handle.Get()) == 0;
	ok = handle.Close() && ok;
	if (ok)
	{
		// RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the
		// rename, leaving no gap between check and move.
		ok = overwrite ? ::rename(temporary.c_str(), path.c_str()) == 0
		               : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
	}
	if (!ok)
	{
		::unlink(temporary.c_str());
		return false;
	}
	SyncFolder(folder);
	return true;
}

bool IsRegularFile(const std::filesystem::path& path, struct stat& info)
{
	return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool FileExists(const std::filesystem::path& path)
{
	struct stat info
	{
	};
	return IsRegularFile(path, info);
}

std::optional<uint64_t> FileSize(const std::filesystem::path& path)
{
	struct stat info
	{
	};
	if (!IsRegularFile(path, info))
	{
		return std::nullopt;
	}
	return static_cast<uint64_t>(info.st_size);
}

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path)
{
	FileHandle handle(OpenRetrying(path.c_str(), O_RDONLY, 0));
	struct stat info
	{
	};
	if (!handle.IsOpen() || ::fstat(handle.Get(), &info) != 0 || S_ISDIR(info.st_mode))
	{
		return std::nullopt;
	}
	std::vector<uint8_t> bytes;
	// The size is just a hint to avoid regrowing; the loop goes on until read returns 0, so a file
	// that grows meanwhile is still read to its end.
	bytes.reserve(static_cast<std::size_t>(info.st_size));
	uint8_t chunk[CopyChunk];
	while (true)
	{
		const ssize_t got = ::read(handle.Get(), chunk, sizeof(chunk));
		if (got < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return std::nullopt;
		}
		if (got == 0)
		{
			return bytes;
		}
		bytes.insert(bytes.end(), chunk, chunk + got);
	}
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path)
{
	std::optional<std::vector<uint8_t>> bytes = ReadAllBytes(path);
	if (!bytes)
	{
		return std::nullopt;
	}
	std::string text(bytes->begin(), bytes->end());
	if (text.starts_with("\xEF\xBB\xBF"))
	{
		text.erase(0, 3);
	}
	return text;
}

bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
	return ReplaceAtomically(path, true, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool WriteAllText(const std::filesystem::path& path, std::string_view text)
{
	return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool AppendAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
	FileHandle handle(OpenRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666));
	if (!handle.IsOpen())
	{
		return false;
	}
	const bool written = WriteAll(handle.Get(), bytes);
	// Closing first lets a close error count as a failure. After a failure, some of the bytes may
	// already be in the file.
	return handle.Close() && written;
}

bool AppendAllText(const std::filesystem::path& path, std::string_view text)
{
	return AppendAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool DeleteFile(const std::filesystem::path& path)
{
	struct stat info
	{
	};
	// lstat looks at a symbolic link itself, so a link to a directory is deleted as a link and its
	// target stays.
	if (::lstat(path.c_str(), &info) != 0)
	{
		return errno == ENOENT;
	}
	if (S_ISDIR(info.st_mode))
	{
		return false;
	}
	return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite)
{
	FileHandle source(OpenRetrying(from.c_str(), O_RDONLY, 0));
	struct stat info
	{
	};
	if (!source.IsOpen() || ::fstat(source.Get(), &info) != 0 || !S_ISREG(info.st_mode))
	{
		return false;
	}
	// This saves a useless copy; the rename still decides when the target appears later or is a
	// directory, which FileExists does not count.
	if (!overwrite && FileExists(to))
	{
		return false;
	}
	return ReplaceAtomically(to, overwrite,
	                         [&source](int fd)
	                         {
								 uint8_t chunk[CopyChunk];
								 while (true)
								 {
									 const ssize_t got = ::read(source.Get(), chunk, sizeof(chunk));
									 if (got < 0 && errno == EINTR)
									 {
										 continue;
									 }
									 if (got <= 0)
									 {
										 return got == 0;
									 }
									 if (!WriteAll(fd, std::span(chunk, static_cast<std::size_t>(got))))
									 {
										 return false;
									 }
								 }
							 });
}

std::string SafeFileName(std::string_view name)
{
	// Both separators count, so "a\b/c.txt" gives "c.txt", and "dir/" leaves an empty base and
	// thus an empty result.
	const std::size_t separator = name.find_last_of("/\\");
	const std::string_view base = separator == std::string_view::npos ? name : name.substr(separator + 1);
	if (base.empty() || base == "." || base == ".." || base.find('\0') != std::string_view::npos)
	{
		return {};
	}
	return std::string(base);
}

} // namespace platform::runtime
