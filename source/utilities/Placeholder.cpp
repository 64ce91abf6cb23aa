// Placeholder until the library gets its first source.
namespace quillora_utilities_placeholder {}
