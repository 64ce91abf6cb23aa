// Placeholder until the library gets its first source.
namespace quillora_sheets_placeholder {}
