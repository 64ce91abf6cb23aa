/*
 * Looks up the build-generated table of embedded resources by name, ignoring case, through an
 * index built once on first use. It turns an entry's bytes into a decoded PNG image, a 32-bit
 * bitmap, a scaled bitmap bundle or UTF-8 text. Each loader goes through FindResource and returns
 * an empty or invalid object when the name is unknown or decoding fails.
 */
#include "controls/Resources.h"

#include "utilities/Bitmaps.h"

#include <wx/imagpng.h>
#include <wx/mstream.h>

#include <string>
#include <unordered_map>

// The table generated from the artwork (resources/render.cmake).
struct EmbeddedResource {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

namespace {

const std::unordered_map<std::string, const EmbeddedResource*>& Index() {
    // A function-local static, so the map is built on the first lookup and only once. Names are
    // lowered to match the lowered key in FindResource; of two names equal but for case, emplace
    // keeps the earlier entry.
    static const std::unordered_map<std::string, const EmbeddedResource*> index = [] {
        std::unordered_map<std::string, const EmbeddedResource*> map;
        for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
            map.emplace(wxString::FromAscii(kEmbeddedResources[i].name).Lower().utf8_string(), &kEmbeddedResources[i]);
        return map;
    }();
    return index;
}

}  // namespace

ResourceData FindResource(const wxString& name) {
    const auto& index = Index();
    const auto it = index.find(name.Lower().utf8_string());
    if (it == index.end()) return {};
    return ResourceData{it->second->data, it->second->size};
}

wxImage LoadResourceImage(const wxString& name) {
    const ResourceData data = FindResource(name);
    if (!data) return wxImage();
    // The PNG handler is added only when none is registered yet, so repeated loads do not stack
    // handlers.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(data.data, data.size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return wxImage();
    return image;
}

wxBitmap LoadResourceBitmap(const wxString& name) {
    const wxImage image = LoadResourceImage(name);
    return image.IsOk() ? wxBitmap(image, 32) : wxNullBitmap;
}

wxBitmapBundle LoadResourceBitmapBundle(const wxString& name, int size) {
    const wxBitmap bitmap = LoadResourceBitmap(name);
    if (!bitmap.IsOk()) return wxBitmapBundle();
    return MakeBitmapBundle(bitmap, size, size);
}

wxString LoadResourceText(const wxString& name) {
    const ResourceData data = FindResource(name);
    if (!data) return wxString();
    return wxString::FromUTF8(reinterpret_cast<const char*>(data.data), data.size);
}

wxArrayString ResourceNames() {
    wxArrayString names;
    // Names keep their stored letter case here, unlike the lowered keys of the index.
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) names.push_back(kEmbeddedResources[i].name);
    return names;
}
