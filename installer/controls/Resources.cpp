/*
 * Finds compiled-in resources by scanning the generated table in order, matching type and name
 * without regard to case.
 */
#include "controls/Resources.h"

#include <strings.h>

namespace {

bool SameText(std::string_view a, const char* b)
{
    const std::string_view bv(b);
    // Equal lengths come first, so "OK" does not match "OKAY", and strncasecmp reads no further
    // than either text.
    return a.size() == bv.size() && strncasecmp(a.data(), b, a.size()) == 0;
}

} // namespace

std::string_view FindInstallerResource(std::string_view type, std::string_view name)
{
    for (const EmbeddedResource* r = kEmbeddedResources; r->type; ++r)
        if (SameText(type, r->type) && SameText(name, r->name))
            return {reinterpret_cast<const char*>(r->data), r->size};
    return {};
}
