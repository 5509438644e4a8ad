#include "engine/render/Bitmap.h"

#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

// The PNG reader copies each IDAT chunk onto the end of its buffer, and for an empty first chunk
// that is a copy of no bytes into a buffer not yet made: memcpy(nullptr, src, 0), which C leaves
// undefined. The decoder's copies go through this one, which does nothing for no bytes.
namespace {
void* copyBytes(void* to, const void* from, size_t n) {
    return n == 0 ? to : std::memcpy(to, from, n);
}
}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define memcpy copyBytes
#include <stb/stb_image.h>
#undef memcpy

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace hunt {
namespace {

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

Bitmap::Bitmap(int w, int h, Color32 fill) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Color32 Bitmap::pixel(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Color32 c) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Bitmap::probe(std::span<const uint8_t> bytes, int& w, int& h, std::string* error) {
    if (bytes.empty()) return fail(error, "image data is empty");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail(error, "image data is too large");
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        return fail(error, std::string("not a readable image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<size_t>(w) * h * 4 > kMaxDecodedBytes)
        return fail(error, "image of " + std::to_string(w) + "x" + std::to_string(h) +
                               " exceeds the limit of " + std::to_string(kMaxSide) + "x" +
                               std::to_string(kMaxSide));
    return true;
}

std::optional<Bitmap> Bitmap::decode(std::span<const uint8_t> bytes, std::string* error) {
    int w = 0, h = 0, channels = 0;
    if (!probe(bytes, w, h, error)) return std::nullopt;
    const int len = static_cast<int>(bytes.size());
    stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!data) {
        fail(error, std::string("image could not be decoded: ") + stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Bitmap> Bitmap::load(const std::string& path, std::string* error) {
    // A compressed image larger than the decoded limit is not one we would accept anyway.
    std::string text, readError;
    if (!readRegularFile(path, kMaxDecodedBytes, text, readError)) {
        fail(error, "cannot read " + path + " (" + readError + ")");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::string why;
    auto img = decode(bytes, &why);
    if (!img) fail(error, path + ": " + why);
    return img;
}

std::vector<uint8_t> Bitmap::encodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    stbi_write_png_to_func(appendBytes, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

bool Bitmap::writePng(const std::string& path) const {
    std::vector<uint8_t> png = encodePng();
    if (png.empty()) {
        Log::error("cannot encode an empty image as " + path);
        return false;
    }
    // Written beside the target and renamed over it: a failed write leaves the old picture whole,
    // and a link standing at the target is replaced, not followed.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        Log::error("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (ok && done < png.size()) {
        ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    std::string why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::error("cannot write " + path + ": " + why);
    }
    return ok;
}

}  // namespace hunt
