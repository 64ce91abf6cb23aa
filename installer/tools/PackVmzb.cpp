// Packs a program for embedding into the installer: "VMZB", the unpacked size as 32-bit
// little-endian, then one zlib stream. Usage: quillora-pack-vmzb INPUT OUTPUT
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillora-pack-vmzb INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // Reads the whole input file into memory as bytes.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    // An input that is empty or larger than 32 bits can count is refused, since the header stores
    // the size in four bytes.
    if (!in.is_open() || data.empty() || data.size() > UINT32_MAX) {
        std::fprintf(stderr, "quillora-pack-vmzb: cannot read %s\n", argv[1]);
        return 1;
    }
    // compressBound gives the worst case the packed data can need, and the buffer keeps 8 bytes in
    // front of it for the header.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> out(8 + packedSize);
    // Compresses at level 9, the strongest; packedSize is updated to the actual packed length.
    if (compress2(out.data() + 8, &packedSize, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
        std::fprintf(stderr, "quillora-pack-vmzb: compression failed\n");
        return 1;
    }
    const auto size = static_cast<uint32_t>(data.size());
    // The size is stored little-endian: 74565 bytes (0x12345) become the bytes 45 23 01 00.
    const unsigned char header[8] = {'V', 'M', 'Z', 'B', static_cast<unsigned char>(size),
                                     static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16),
                                     static_cast<unsigned char>(size >> 24)};
    std::copy(header, header + 8, out.begin());
    // Trims the buffer from the worst-case length to the actual one.
    out.resize(8 + packedSize);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open or a failed write also shows up here, because both leave the stream in a
    // failed state.
    if (!file.flush()) {
        std::fprintf(stderr, "quillora-pack-vmzb: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
