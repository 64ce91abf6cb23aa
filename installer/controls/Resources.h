#pragma once
// The installer's compiled-in resources: the SVG artwork and the formatted texts, found by type
// ("SVG", "HTML") and name. Names ignore case, so "ok" finds "OK".

#include <cstddef>
#include <string>
#include <string_view>

/// One compiled-in file.
struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    size_t size;
};

/// The table generated at build time, ended by an entry whose type is null.
extern const EmbeddedResource kEmbeddedResources[];

/// The bytes of the resource `name` of `type`; empty when there is none.
std::string_view FindInstallerResource(std::string_view type, std::string_view name);
