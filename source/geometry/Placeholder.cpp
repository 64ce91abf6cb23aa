// Placeholder until the library gets its first source.
namespace quillora_geometry_placeholder {}
