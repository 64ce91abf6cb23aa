#include "controls/ThumbnailArt.h"

#include "controls/Resources.h"
#include "utilities/ImageResample.h"

wxImage LoadThumbnailArt(const wxString& name, int side) {
    if (side <= 0) return wxImage();
    wxImage image = LoadResourceImage(name);
    if (image.IsOk() && (image.GetWidth() != side || image.GetHeight() != side)) image = ResampleImage(image, side, side);
    return image;
}
