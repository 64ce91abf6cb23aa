// Placeholder until the library gets its first source.
namespace quillora_dialogs_placeholder {}
