/*
 * Adapts libmspack's cabinet decompressor to the installer. The mspack_system callbacks read the
 * cabinet from a memory block or a file descriptor and write each extracted file to a newly
 * created file. A Decompressor owns the library context and the open cabinet, which it opens under
 * a fixed source name so that CabOpen can route it to the CabinetSource. ReadEntries converts and
 * checks every stored name before any extraction. ExtractCabinet then walks the same file list in
 * the same order, writes each entry to its checked path, and reports progress and cancels through
 * CabinetHooks. A thread-local write error lets a failure be reported as a disk error rather than
 * as damaged data.
 */
#include "core/Cabinet.h"

#include "core/FileUtils.h"
#include "core/TestHooks.h"

#include <mspack.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

/// An open file of the decompressor: a view of the memory source or a descriptor.
struct CabFile {
    // A descriptor of -1 marks a file served from memory, and every callback branches on that.
    int fd = -1;
    const unsigned char* data = nullptr;
    size_t size = 0;
    // The read position in the memory view, which CabRead and CabSeek keep between 0 and size.
    size_t pos = 0;
    const CabinetHooks* hooks = nullptr; // set on files opened for writing
};

/// Our I/O callbacks with what they need; `sys` comes first so the library's pointer is ours.
struct CabSystem {
    // This must stay the first member, because Self casts the library's mspack_system pointer back
    // to the whole CabSystem.
    mspack_system sys;
    const CabinetSource* source;
    const CabinetHooks* hooks;
};

/// The reason the last output file of this thread could not be opened or written (0: none), so a
/// failure is reported as what it is (a full disk) rather than as damaged data.
thread_local int tWriteError = 0;

/// The name under which the decompressor asks for the cabinet itself.
const char* const kSourceName = "<cabinet>";

CabSystem& Self(mspack_system* self) { return *reinterpret_cast<CabSystem*>(self); }
CabFile& File(mspack_file* file) { return *reinterpret_cast<CabFile*>(file); }

mspack_file* CabOpen(mspack_system* self, const char* name, int mode)
{
    CabSystem& s = Self(self);
    auto f = std::make_unique<CabFile>();
    // Only the cabinet itself is opened for reading, under kSourceName. Any other name in read
    // mode, or any other mode, is refused with null.
    if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, kSourceName) == 0) {
        if (s.source->data) {
            f->data = s.source->data;
            f->size = s.source->size;
        } else {
            // A file source is opened afresh on each request, and a negative descriptor refuses
            // the open.
            f->fd = OpenFileForReading(s.source->path);
            if (f->fd < 0)
                return nullptr;
        }
    } else if (mode == MSPACK_SYS_OPEN_WRITE) {
        // Output files are always new: never an existing file, never through a link.
        f->fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (f->fd < 0) {
            // Recorded so that ExtractCabinet can name the system error instead of calling the
            // data damaged.
            tWriteError = errno;
            return nullptr;
        }
        f->hooks = s.hooks;
    } else {
        return nullptr;
    }
    // Ownership passes to the library until CabClose deletes the object.
    return reinterpret_cast<mspack_file*>(f.release());
}

void CabClose(mspack_file* file)
{
    CabFile* f = &File(file);
    if (f->fd >= 0)
        close(f->fd);
    delete f;
}

int CabRead(mspack_file* file, void* buffer, int bytes)
{
    CabFile& f = File(file);
    if (bytes < 0)
        return -1;
    if (f.fd < 0) {
        // Copies at most what is left after pos, so a read at the end returns 0.
        const size_t n = std::min(static_cast<size_t>(bytes), f.size - f.pos);
        std::memcpy(buffer, f.data + f.pos, n);
        f.pos += n;
        return static_cast<int>(n);
    }
    for (;;) {
        const ssize_t n = read(f.fd, buffer, static_cast<size_t>(bytes));
        // A read cut short by a signal is retried; any other error returns -1 to the library.
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<int>(n);
    }
}

int CabWrite(mspack_file* file, void* buffer, int bytes)
{
    CabFile& f = File(file);
    // Files opened for reading carry no hooks, so any write to them is refused.
    if (!f.hooks || bytes < 0)
        return -1;
    // A false keepGoing fails the write. ExtractCabinet then asks keepGoing again, so the failure
    // is reported as a cancel rather than as damage.
    if (f.hooks->keepGoing && !f.hooks->keepGoing())
        return -1;
    if (TestDiskFull("extract") || !WriteAll(f.fd, buffer, static_cast<size_t>(bytes))) {
        // EIO is recorded when errno holds no reason, so a failed write always leaves a nonzero
        // reason.
        tWriteError = errno != 0 ? errno : EIO;
        return -1;
    }
    if (f.hooks->bytesWritten)
        f.hooks->bytesWritten(static_cast<size_t>(bytes));
    return bytes;
}

int CabSeek(mspack_file* file, off_t offset, int mode)
{
    CabFile& f = File(file);
    if (f.fd >= 0) {
        const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                           : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                         : SEEK_END;
        // Library seek modes map to their lseek equivalents. Only 0 or -1 is returned, never the
        // new offset.
        return lseek(f.fd, offset, whence) < 0 ? -1 : 0;
    }
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(f.pos)
                                                     : static_cast<off_t>(f.size);
    const off_t target = base + offset;
    // The memory view can be positioned anywhere from 0 to size inclusive. For example, with size
    // 100 and pos 90, a relative seek of +20 targets 110 and is refused.
    if (target < 0 || static_cast<size_t>(target) > f.size)
        return -1;
    f.pos = static_cast<size_t>(target);
    return 0;
}

off_t CabTell(mspack_file* file)
{
    CabFile& f = File(file);
    return f.fd >= 0 ? lseek(f.fd, 0, SEEK_CUR) : static_cast<off_t>(f.pos);
}

// Library messages are dropped.
void CabMessage(mspack_file*, const char*, ...) {}
void* CabAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void CabFree(void* p) { std::free(p); }
// The library passes the source first, while memmove takes the destination first and tolerates
// overlap.
void CabCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

/// A decompressor over our callbacks, destroyed with the object.
class Decompressor {
public:
    Decompressor(const CabinetSource& source, const CabinetHooks* hooks)
    {
        // Initialised in the library's member order, with the last member left null.
        m_system.sys = {CabOpen, CabClose,   CabRead,  CabWrite, CabSeek, CabTell,
                        CabMessage, CabAlloc, CabFree, CabCopy,  nullptr};
        m_system.source = &source;
        m_system.hooks = hooks;
        // This may return null. Open reports that as kCabinetNoContext, and the destructor skips
        // it.
        m_cabd = mspack_create_cab_decompressor(&m_system.sys);
    }
    ~Decompressor()
    {
        // The cabinet is closed before the context that opened it is destroyed.
        if (m_cabd && m_cab)
            m_cabd->close(m_cabd, m_cab);
        if (m_cabd)
            mspack_destroy_cab_decompressor(m_cabd);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    /// Opens the cabinet; returns a CabinetResult.
    int Open(std::string* error)
    {
        if (!m_cabd)
            return Fail(kCabinetNoContext, "the cabinet decompressor cannot be made", error);
        // The fixed name routes this open to the CabinetSource through CabOpen.
        m_cab = m_cabd->open(m_cabd, kSourceName);
        if (!m_cab) {
            const int e = m_cabd->last_error(m_cabd);
            // MSPACK_ERR_OPEN means the bytes could not be reached. Any other error means they
            // were read but are not a usable cabinet.
            if (e == MSPACK_ERR_OPEN)
                return Fail(kCabinetCannotOpen, "the cabinet cannot be opened", error);
            return Fail(kCabinetNotACabinet, "the file is not a cabinet or its header is damaged",
                        error);
        }
        // A payload is one whole cabinet: parts of a cabinet set cannot be extracted alone.
        if (m_cab->next || m_cab->prevcab || m_cab->nextcab ||
            (m_cab->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB)))
            return Fail(kCabinetNotACabinet, "the cabinet is part of a set", error);
        return kCabinetOk;
    }
    mscab_decompressor* cabd() const { return m_cabd; }
    mscabd_cabinet* cab() const { return m_cab; }

    // Stores the message when the caller wants one and passes the result through, so a caller can
    // fail in one return statement.
    static int Fail(int result, const std::string& text, std::string* error)
    {
        if (error)
            *error = text;
        return result;
    }

private:
    // Value-initialised, so every callback and pointer stays null until the constructor fills it.
    CabSystem m_system{};
    mscab_decompressor* m_cabd = nullptr;
    mscabd_cabinet* m_cab = nullptr;
};

// Checks byte structure only. A lead byte of the form 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx
// must be followed by that many 10xxxxxx bytes. For example, C3 A9 passes, while a lone C3 at the
// end fails because i + 1 reaches the size.
bool ValidUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Encodes up to three bytes, which covers every value below 0x10000 and so everything
// FromWindows1252 produces. For example, 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string FromWindows1252(const std::string& s)
{
    // 0x80..0x9F differ from Latin-1; the rest map to the same code point.
    static const unsigned short k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 0x80 through 0x9F are looked up in the table; every other byte is its own code
        // point.
        AppendUtf8(out, (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c);
    }
    return out;
}

// Reads the stored fields as local time, and tm_isdst of -1 lets mktime decide about daylight
// saving. A value mktime cannot convert gives 0, which ExtractCabinet takes as no stored time.
std::time_t StoredTime(const mscabd_file& f)
{
    std::tm tm{};
    tm.tm_year = f.date_y - 1900;
    tm.tm_mon = f.date_m - 1;
    tm.tm_mday = f.date_d;
    tm.tm_hour = f.time_h;
    tm.tm_min = f.time_m;
    tm.tm_sec = f.time_s;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : t;
}

int ReadEntries(mscabd_cabinet* cab, std::vector<CabinetEntry>& entries, std::string* error)
{
    // Cleared first; after a refused name, the entries read so far stay in the vector.
    entries.clear();
    for (mscabd_file* f = cab->files; f; f = f->next) {
        CabinetEntry e;
        // A missing name, or one that CheckedEntryName refuses, fails the whole cabinet rather
        // than just that entry.
        if (!f->filename || !CheckedEntryName(f->filename, (f->attribs & MSCAB_ATTRIB_UTF_NAME) != 0,
                                              e.name))
            return Decompressor::Fail(kCabinetCopyFailed,
                                      std::string("unsafe file name in the cabinet: ") +
                                          (f->filename ? f->filename : "(none)"),
                                      error);
        e.size = f->length;
        e.executable = (f->attribs & MSCAB_ATTRIB_EXEC) != 0;
        e.modified = StoredTime(*f);
        entries.push_back(std::move(e));
    }
    return kCabinetOk;
}

} // namespace

CabinetSource CabinetSource::FromMemory(const void* bytes, size_t size)
{
    CabinetSource s;
    s.data = static_cast<const unsigned char*>(bytes);
    s.size = size;
    return s;
}

CabinetSource CabinetSource::FromFile(const std::string& path)
{
    CabinetSource s;
    s.path = path;
    return s;
}

bool CheckedEntryName(const std::string& stored, bool utf8Flag, std::string& name)
{
    // An unflagged name that is already valid UTF-8 is kept, and any other unflagged name is
    // converted. Only a flagged name can still be invalid here, and the next check refuses it.
    std::string text = (utf8Flag || ValidUtf8(stored)) ? stored : FromWindows1252(stored);
    if (utf8Flag && !ValidUtf8(text))
        return false;
    // Backslashes become slashes before the absolute-path and part checks, so names starting with
    // a backslash, or holding backslash-separated "..", are caught too.
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.empty() || text.front() == '/')
        return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    // Every part between slashes is checked, and an empty part catches "a//b" and a trailing
    // slash. For example, "docs/../x" fails on "..", while "docs/a.txt" passes.
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        const std::string part = text.substr(start, slash == std::string::npos ? std::string::npos
                                                                                : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    name = text;
    return true;
}

int ListCabinet(const CabinetSource& source, std::vector<CabinetEntry>& entries, std::string* error)
{
    // No hooks are passed, since a listing needs neither progress nor cancel.
    Decompressor d(source, nullptr);
    if (const int r = d.Open(error); r != kCabinetOk)
        return r;
    return ReadEntries(d.cab(), entries, error);
}

int ExtractCabinet(const CabinetSource& source, const std::string& folder, const CabinetHooks& hooks,
                   std::vector<std::string>& written, std::string* error)
{
    Decompressor d(source, &hooks);
    if (const int r = d.Open(error); r != kCabinetOk)
        return r;
    std::vector<CabinetEntry> entries;
    // Every name is checked before the first byte is written.
    if (const int r = ReadEntries(d.cab(), entries, error); r != kCabinetOk)
        return r;
    std::string root = folder;
    // Trailing slashes are removed so that paths join with a single slash, but "/" on its own
    // stays.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    size_t index = 0;
    // The file list is walked in the same order ReadEntries used, so index pairs each library file
    // with its checked entry.
    for (mscabd_file* f = d.cab()->files; f; f = f->next, ++index) {
        const CabinetEntry& e = entries[index];
        if (hooks.keepGoing && !hooks.keepGoing())
            return Decompressor::Fail(kCabinetCopyFailed, "cancelled", error);
        const std::string path = root + "/" + e.name;
        const size_t slash = e.name.rfind('/');
        if (slash != std::string::npos && !CreateFoldersBelow(root, e.name.substr(0, slash)))
            return Decompressor::Fail(kCabinetCopyFailed, "the folder of " + path + " cannot be made",
                                      error);
        if (hooks.fileStarted)
            hooks.fileStarted(e, path);
        // Recorded before extraction, so a file left half-written by a failure also appears in
        // written.
        written.push_back(e.name);
        // Cleared for each file, so the reason read after a failure belongs to this file.
        tWriteError = 0;
        if (d.cabd()->extract(d.cabd(), f, path.c_str()) != MSPACK_ERR_OK) {
            // A cancel is checked first, then a write error; anything else is taken as damaged
            // data.
            const bool stopped = hooks.keepGoing && !hooks.keepGoing();
            const int writeError = tWriteError;
            return Decompressor::Fail(kCabinetCopyFailed,
                                      stopped        ? std::string("cancelled")
                                      : writeError   ? e.name + " cannot be written in " + root + ": " +
                                                         WriteErrorText(writeError)
                                                     : "the cabinet's data for " + e.name + " is damaged",
                                      error);
        }
        chmod(path.c_str(), e.executable ? 0755 : 0644);
        if (e.modified != 0) {
            // The access time is left unchanged and only the modification time is set, on the path
            // itself rather than on any link target.
            const timespec times[2] = {{0, UTIME_OMIT}, {e.modified, 0}};
            utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
    }
    return kCabinetOk;
}
