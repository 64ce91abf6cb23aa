#pragma once
// A label made into a link: underlined, in the theme's link colour, the hover colour while the
// mouse is over it, a hand cursor. A click sends wxEVT_BUTTON with the label's id to its parent.

class wxWindow;

/// Makes `label` a link and returns the link window. GTK's native labels get no mouse events, so
/// a native wxStaticText is replaced by a generic label with the same id, text, font and place
/// (also in its sizer) and destroyed; a wxGenericStaticText is used as it is. Calling it again on
/// a link changes nothing. Null for null.
wxWindow* MakeHyperlink(wxWindow* label);
/// MakeHyperlink on the label `controlId` of `dialog`; null when there is no such label.
wxWindow* MakeHyperlinkItem(wxWindow* dialog, int controlId);
/// True when `window` was made a link.
bool IsHyperlink(const wxWindow* window);
