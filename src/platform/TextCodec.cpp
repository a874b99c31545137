/*
 * Converts between QString and GBK through two iconv handles, one per direction, each created on
 * first use and shared by all callers under its own mutex. Both directions run the same loop,
 * which substitutes a replacement for input that cannot be converted and carries on, so bad input
 * never ends a conversion early.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// iconv handles are not thread-safe; one pair guarded by a mutex is enough here.
struct Converter {
    iconv_t handle;
    std::mutex lock;
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~Converter() { if (handle != iconv_t(-1)) iconv_close(handle); }

    std::string Run(const char* in, size_t inLeft, const char* replacement, size_t replacementInput)
    {
        std::lock_guard guard(lock);
        std::string out;
        // When iconv_open failed, every conversion gives an empty string.
        if (handle == iconv_t(-1)) return out;
        // The handle outlives the call, so any state left by the previous text is cleared first.
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        char* src = const_cast<char*>(in);
        while (inLeft > 0) {
            char* dst = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(handle, &src, &inLeft, &dst, &outLeft);
            out.append(buffer, dst - buffer);
            // E2BIG only means the 1024-byte buffer is full; iconv has advanced src and inLeft, so
            // the next round continues from there.
            if (r == size_t(-1) && errno != E2BIG) {
                out.append(replacement);
                // The minimum keeps inLeft from wrapping below zero when fewer bytes remain than
                // one skip.
                size_t skip = std::min(inLeft, replacementInput);
                src += skip;
                inLeft -= skip;
                iconv(handle, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }
};

Converter& ToGbkConverter()
{
    // Naming the byte order means no byte order mark is involved.
    static Converter c("GBK", "UTF-16LE");
    return c;
}

Converter& FromGbkConverter()
{
    static Converter c("UTF-8", "GBK");
    return c;
}

} // namespace

std::string ToGbk(const QString& text)
{
    // UTF-16 input: an unconvertible unit is skipped two bytes at a time.
    return ToGbkConverter().Run(reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2, "?", 2);
}

QString FromGbk(const char* bytes, size_t length)
{
    std::string utf8 = FromGbkConverter().Run(bytes, length, "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString FromGbk(const std::string& bytes)
{
    return FromGbk(bytes.data(), bytes.size());
}

int GbkLength(const QString& text)
{
    return int(ToGbk(text).size());
}
