/*
 * Picks the language variant of a text's resource name, fetches the compiled-in HTML and colours
 * its body for the theme. The page is then shown in an HTML window whose background matches that
 * body.
 */
#include "controls/Texts.h"

#include "controls/Resources.h"
#include "controls/Theme.h"
#include "core/InstallState.h"

#include <wx/html/htmlwin.h>

#include <fstream>
#include <sstream>

std::string LanguageResourceName(const std::string& base, int languageIndex)
{
    // Index 1 maps to the first suffix, so LanguageResourceName("X", 3) gives "X_SP", and index 2
    // gives plain "X".
    static const char* const kSuffix[] = {"_GE", "", "_SP", "_FR", "_IT", "_DU", "_PT"};
    if (languageIndex < 1 || languageIndex > 7)
        languageIndex = 2;
    return base + kSuffix[languageIndex - 1];
}

std::string GetLanguageResourceName(const std::string& base)
{
    return LanguageResourceName(base, gLanguageIndex);
}

std::string TextResource(const std::string& name)
{
    return std::string(FindInstallerResource("HTML", name));
}

std::string ThemedHtml(const std::string& html, int mode)
{
    const std::string body = mode == 1
        ? R"(<body bgcolor="#ffffff" text="#1e1e1e" link="#286eb5">)"
        : R"(<body bgcolor="#141414" text="#dcdcdc" link="#46a0fa">)";
    std::string out = html;
    // Only the first literal "<body>" is replaced. Without it, the whole text is wrapped in the
    // themed body.
    const size_t at = out.find("<body>");
    if (at != std::string::npos)
        out.replace(at, 6, body);
    else
        out = body + out + "</body>";
    return out;
}

namespace {

void ShowHtml(wxHtmlWindow* box, const std::string& html)
{
    // The window background matches the body colour: white in the light theme, and gEditColour
    // (RGB 20, 20, 20) in the dark one.
    box->SetBackgroundColour(gThemeMode == 1 ? *wxWHITE : gEditColour);
    box->SetPage(wxString::FromUTF8(ThemedHtml(html, gThemeMode)));
    box->Scroll(0, 0);
}

} // namespace

bool ShowTextResource(wxHtmlWindow* box, const std::string& name)
{
    if (!box)
        return false;
    const std::string html = TextResource(name);
    if (!html.empty())
        ShowHtml(box, html);
    // The box gets the focus even when the text is missing.
    box->SetFocus();
    return !html.empty();
}

bool StreamTextFile(wxHtmlWindow* box, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // When either the box or the file is missing, nothing is shown.
    if (!box || !in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ShowHtml(box, bytes.str());
    return true;
}
