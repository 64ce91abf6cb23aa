// Build tool: renders the artwork listed in a manifest (lines "name|source|width|height") with
// librsvg and writes a C++ file holding the bytes: a PNG for entries with a size, the SVG text for
// entries of size 0. One process for the whole set keeps the build step cheap.
//
//   quillora-render-art MANIFEST ART_DIR OUTPUT.cpp

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool RenderPng(const Bytes& svg, int width, int height, Bytes& png) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(svg.data(), svg.size(), &error);
    if (!handle) {
        if (error) {
            std::fprintf(stderr, "%s\n", error->message);
            g_error_free(error);
        }
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (error) {
        std::fprintf(stderr, "%s\n", error->message);
        g_error_free(error);
    }
    if (ok) ok = cairo_surface_write_to_png_stream(surface, AppendPng, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillora-render-art MANIFEST ART_DIR OUTPUT.cpp\n");
        return 2;
    }
    std::ifstream manifest(argv[1]);
    const std::string art = argv[2];
    std::ostringstream data, table;
    std::string line;
    int index = 0;
    while (std::getline(manifest, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, source, w, h;
        std::getline(fields, name, '|');
        std::getline(fields, source, '|');
        std::getline(fields, w, '|');
        std::getline(fields, h, '|');
        Bytes svg, bytes;
        if (!ReadFile(art + "/" + source + ".svg", svg)) {
            std::fprintf(stderr, "quillora-render-art: cannot read %s.svg\n", source.c_str());
            return 1;
        }
        const int width = std::stoi(w), height = std::stoi(h);
        if (width == 0) {
            bytes = svg;
        } else if (!RenderPng(svg, width, height, bytes)) {
            std::fprintf(stderr, "quillora-render-art: cannot render %s.svg at %dx%d\n", source.c_str(), width, height);
            return 1;
        }
        data << "const unsigned char kData" << index << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) data << (i % 24 == 0 ? "\n" : "") << unsigned(bytes[i]) << ',';
        data << "};\n";
        table << "    {\"" << name << "\", kData" << index << ", " << bytes.size() << "},\n";
        ++index;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "// Generated from the artwork; do not edit.\n#include <cstddef>\n\nnamespace {\n"
        << data.str() << "}  // namespace\n\n"
        << "struct EmbeddedResource {\n    const char* name;\n    const unsigned char* data;\n    std::size_t size;\n};\n\n"
        << "extern const EmbeddedResource kEmbeddedResources[] = {\n" << table.str() << "};\n"
        << "extern const std::size_t kEmbeddedResourceCount = " << index << ";\n";
    return out ? 0 : 1;
}
