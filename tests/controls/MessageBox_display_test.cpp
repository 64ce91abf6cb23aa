// The message box driven through the modal-dialog hook: buttons and their roles for every style,
// result codes, the don't-show-again answer, the Y and N keys, Escape and the close box, title,
// parent, picture and layout.
#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ModalHook.h"

namespace {

using Answer = std::function<int(vmMessageBoxDialog*)>;

/// Expects one message box and answers it with the function.
class ExpectMessageBox : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(Answer answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override { return m_answer(dialog); }

private:
    Answer m_answer;
};

// Collects only the dialog's direct children that are buttons, in child-list order, which the
// first test compares as creation order; check boxes, text and pictures are skipped.
std::vector<wxButton*> Buttons(wxWindow* dialog) {
    std::vector<wxButton*> buttons;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(child)) buttons.push_back(b);
    return buttons;
}

/// Clicks the button as the user would: its button event, sent from the button.
int Click(vmMessageBoxDialog* dialog, int id) {
    // FindWindow searches the dialog's descendants by id; a missing button records a non-fatal
    // failure and returns wxID_NONE so the rest of the test still runs.
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    if (!button) {
        ADD_FAILURE() << "no button " << id;
        return wxID_NONE;
    }
    // The event is processed by the button's own handler with the button as its source, so the
    // dialog reacts the way it would to a real click rather than to a direct call.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    // The return code is read after the event has been handled, so it is whatever the dialog's
    // handler set while ending.
    return dialog->GetReturnCode();
}

/// A key press as the dialog sees it before its children.
void PressKey(vmMessageBoxDialog* dialog, int key) {
    // wxEVT_CHAR_HOOK is delivered to the dialog before any focused child, so the dialog's own key
    // handling is exercised whichever control has focus.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(event);
}

// wxTEST_DIALOG fails the test unless exactly the expected message box is shown while the
// expression runs; the box has no parent argument, and the flag, heading and caption are passed
// straight through.
int ShowBox(long style, Answer answer, bool* flag = nullptr, const wxString& heading = "", const wxString& caption = "") {
    int result = -1;
    wxTEST_DIALOG(result = ShowMessageBox("Message", style, heading, caption, nullptr, flag), ExpectMessageBox(answer));
    return result;
}

}  // namespace

TEST(MessageBox, ButtonsRolesAndPictureFollowTheStyle) {
    // One row per style: the buttons in the order they are created, the affirmative and escape
    // ids, and the picture name the style selects.
    struct Case {
        long style;
        std::vector<int> ids;  // creation order
        int affirmative, escape;
        wxString picture;
    };
    const Case cases[] = {
        {wxOK, {5100}, 5100, 5100, "button_info"},
        {wxOK | wxCANCEL, {5100, 5101}, 5100, 5101, "button_info"},
        {wxYES | wxNO, {5103, 5104}, 5103, 5104, "button_info"},
        {wxYES | wxNO | wxCANCEL | wxICON_QUESTION, {5103, 5104, 5101}, 5103, 5101, "button_question"},
        {wxYES, {5103}, 5103, 5103, "button_info"},  // no Escape button: Escape answers Yes
        {kMessageBoxClose | wxICON_ERROR, {5001}, 5001, 5001, "button_cancel"},
        {wxOK | wxICON_WARNING | wxICON_QUESTION, {5100}, 5100, 5100, "warning"},  // warning wins
        {wxOK | kMessageBoxSuccessIcon, {5100}, 5100, 5100, "button_ok"},
        {wxOK | wxYES | wxNO | wxCANCEL | kMessageBoxClose, {5100, 5103, 5104, 5101, 5001}, 5001, 5001, "button_info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The Yes-only box is answered by Escape after the loop instead of by a click, to show
        // Escape still ends a box whose only button is Yes.
        if (c.style == wxYES) continue;  // shown below with its own answer
        ShowBox(c.style, [&](vmMessageBoxDialog* dialog) {
            std::vector<int> ids;
            for (wxButton* b : Buttons(dialog)) ids.push_back(b->GetId());
            EXPECT_EQ(ids, c.ids);
            EXPECT_EQ(dialog->GetAffirmativeId(), c.affirmative);
            EXPECT_EQ(dialog->GetEscapeId(), c.escape);
            EXPECT_EQ(vmMessageBoxDialog::PictureName(c.style).utf8_string(), c.picture.utf8_string());
            // Clicking the first listed button ends each box so the hook sees one dialog per case.
            return Click(dialog, c.ids.front());
        });
    }
    // Escape on the Yes-only box gives 2, the same code a Yes click gives in the return-code test.
    EXPECT_EQ(ShowBox(wxYES, [](vmMessageBoxDialog* dialog) {
                  PressKey(dialog, WXK_ESCAPE);
                  return dialog->GetReturnCode();
              }),
              2);
}

TEST(MessageBox, ButtonLabelsArePaddedAndTranslated) {
    ShowBox(wxYES | wxNO | wxCANCEL, [](vmMessageBoxDialog* dialog) {
        // Each label carries three spaces on either side of its word.
        EXPECT_EQ(dynamic_cast<wxButton*>(dialog->FindWindow(5103))->GetLabel(), "   Yes   ");
        EXPECT_EQ(dynamic_cast<wxButton*>(dialog->FindWindow(5104))->GetLabel(), "   No   ");
        EXPECT_EQ(dynamic_cast<wxButton*>(dialog->FindWindow(5101))->GetLabel(), "   Cancel   ");
        return Click(dialog, 5104);
    });
}

TEST(MessageBox, EachButtonReturnsItsCode) {
    struct Case {
        long style;
        int click;
        int code;
    };
    // OK and the close-style button both give 4, Cancel gives 16 whether it sits beside OK or
    // beside Yes and No, and Yes and No give 2 and 8.
    const Case cases[] = {
        {wxOK, 5100, 4},          {wxOK | wxCANCEL, 5101, 16}, {wxYES | wxNO, 5103, 2},
        {wxYES | wxNO, 5104, 8},  {kMessageBoxClose, 5001, 4}, {wxYES | wxNO | wxCANCEL, 5101, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        EXPECT_EQ(ShowBox(c.style, [&](vmMessageBoxDialog* d) { return Click(d, c.click); }), c.code);
    }
}

TEST(MessageBox, EscapeAndCloseBoxActAsTheEscapeButton) {
    // Escape on an OK and Cancel box returns 16, the Cancel code, matching its escape id from the
    // first table.
    EXPECT_EQ(ShowBox(wxOK | wxCANCEL,
                  [](vmMessageBoxDialog* d) {
                      PressKey(d, WXK_ESCAPE);
                      return d->GetReturnCode();
                  }),
              16);
    EXPECT_EQ(ShowBox(wxYES | wxNO,
                  [](vmMessageBoxDialog* d) {
                      // For Yes and No the close box returns 8, the No code, because No is that
                      // style's escape id.
                      d->Show();  // the close box of a window on screen
                      d->Close();
                      return d->GetReturnCode();
                  }),
              8);
    EXPECT_EQ(ShowBox(kMessageBoxClose,
                  [](vmMessageBoxDialog* d) {
                      d->Show();  // the close box of a window on screen
                      // With only the close-style button, the close box returns 4, the same code
                      // as clicking that button.
                      d->Close();
                      return d->GetReturnCode();
                  }),
              4);
}

TEST(MessageBox, YesAndNoKeys) {
    bool flag = false;
    EXPECT_EQ(ShowBox(
                  wxYES | wxNO | kMessageBoxDontShowAgain,
                  [](vmMessageBoxDialog* d) {
                      // The box is ticked before the key so the test can show the key press writes
                      // the flag just as a button click would.
                      dynamic_cast<wxCheckBox*>(d->FindWindow(kMessageBoxCheckId))->SetValue(true);
                      PressKey(d, 'N');
                      return d->GetReturnCode();
                  },
                  &flag),
              8);
    EXPECT_TRUE(flag);  // the key records the check box like a button
    EXPECT_EQ(ShowBox(wxYES | wxNO,
                  [](vmMessageBoxDialog* d) {
                      PressKey(d, 'Y');
                      return d->GetReturnCode();
                  }),
              2);
    // Keys of buttons the box does not have are passed on: the box stays open.
    EXPECT_EQ(ShowBox(wxOK,
                  [](vmMessageBoxDialog* d) {
                      // Resetting the code to 0 first makes any close caused by the keys show up
                      // as a changed return code.
                      d->SetReturnCode(0);
                      PressKey(d, 'Y');
                      PressKey(d, 'N');
                      EXPECT_EQ(d->GetReturnCode(), 0);
                      return Click(d, 5100);
                  }),
              4);
}

TEST(MessageBox, DontShowAgainIsWrittenThroughThePointer) {
    struct Case {
        long style;
        bool check;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {wxOK | kMessageBoxDontShowAgain, true, false, true},
        {wxOK | kMessageBoxDontShowAgain, false, true, false},
        {wxOK, false, true, false},  // no check box: false is written all the same
    };
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected result, so each case proves a value was
        // actually written.
        bool flag = c.before;
        ShowBox(
            c.style,
            [&](vmMessageBoxDialog* d) {
                auto* box = dynamic_cast<wxCheckBox*>(d->FindWindow(kMessageBoxCheckId));
                // A check box exists exactly when the style carries kMessageBoxDontShowAgain.
                EXPECT_EQ(box != nullptr, (c.style & kMessageBoxDontShowAgain) != 0);
                if (box) {
                    EXPECT_EQ(box->GetLabel(), "&Don't show this message again");
                    // The box starts unchecked even when the flag was true beforehand, so the
                    // flag's earlier value is never read back into the dialog.
                    EXPECT_FALSE(box->GetValue());
                    box->SetValue(c.check);
                }
                return Click(d, 5100);
            },
            &flag);
        EXPECT_EQ(flag, c.after);
    }
    EXPECT_EQ(ShowBox(wxOK, [](vmMessageBoxDialog* d) { return Click(d, 5100); }, nullptr), 4);  // null pointer is fine
}

TEST(MessageBox, TitleParentHeadingAndMessage) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    // With the global main window set, a box shown with no parent takes the frame as its parent.
    gMainWindow = frame;
    ShowBox(
        wxOK,
        [&](vmMessageBoxDialog* d) {
            // An empty caption makes the title fall back to a fixed string.
            EXPECT_EQ(d->GetTitle(), "Velmora Quillora");
            EXPECT_EQ(d->GetParent(), frame);
            // Centred on the work area of the parent's display.
            const wxRect area = wxDisplay(frame).GetClientArea();
            const wxRect r = d->GetRect();
            // Centres are compared to within one pixel, allowing for the integer halving of odd
            // widths and heights.
            EXPECT_NEAR(r.x + r.width / 2, area.x + area.width / 2, 1);
            EXPECT_NEAR(r.y + r.height / 2, area.y + area.height / 2, 1);
            EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
            return Click(d, 5100);
        },
        nullptr, "", "");
    ShowBox(
        wxOK,
        [&](vmMessageBoxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Saving");
            bool headingFound = false;
            for (wxWindow* child : d->GetChildren()) {
                auto* text = dynamic_cast<wxStaticText*>(child);
                // Comparing the visible text shows the ampersand in the heading is displayed as
                // written.
                if (text && text->GetLabelText() == "Heading & more") {
                    headingFound = true;
                    EXPECT_EQ(text->GetForegroundColour(), gColourAccent);
                    // The heading is drawn in the accent colour and with a larger pixel font than
                    // the dialog's own.
                    EXPECT_GT(text->GetFont().GetPixelSize().y, d->GetFont().GetPixelSize().y);
                }
            }
            EXPECT_TRUE(headingFound);
            return Click(d, 5100);
        },
        nullptr, "Heading & more", "Saving");
    // The global is cleared before the frame is destroyed so later boxes are not parented to a
    // window that is gone.
    gMainWindow = nullptr;
    frame->Destroy();
}

TEST(MessageBox, ShortMessageWithoutHeadingIsCentredOnThePicture) {
    // The dialog is built directly and never shown, so the positions read below come from the
    // layout done when it is constructed.
    vmMessageBoxDialog dialog("One line & an ampersand", "", "", wxOK, nullptr);
    wxStaticBitmap* picture = nullptr;
    wxStaticText* text = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) picture = b;
        if (auto* t = dynamic_cast<wxStaticText*>(child)) text = t;
    }
    ASSERT_TRUE(picture && text);
    EXPECT_EQ(text->GetLabelText(), "One line & an ampersand");
    const wxRect p = picture->GetRect(), t = text->GetRect();
    EXPECT_EQ(p.GetSize(), wxSize(56, 56));
    // The message's middle sits within a few pixels of the picture's (the picture column starts
    // 3 pixels lower than the text column).
    EXPECT_NEAR(t.y + t.height / 2.0, p.y + p.height / 2.0, 5.0);
    // The picture shows the information disc: blue in its middle.
    const wxImage image = picture->GetBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // Pixel (14, 28) lies at mid-height in the picture's left half; its blue must exceed its red
    // by more than 60.
    EXPECT_GT(image.GetBlue(14, 28), image.GetRed(14, 28) + 60);
}

// A message whose first paragraph is wider than the screen flows onto more lines inside the box,
// which keeps every paragraph and fits the screen; a short one keeps its lines as written.
TEST(MessageBox, LongLinesFlowWithinTheScreenAndEveryParagraphShows) {
    wxString longLine;
    while (longLine.length() < 400) longLine += "Please check your Internet connection and try again. ";
    const wxString message = longLine + "\nIf you use a proxy server, check the Preferences (press F2).";
    // The work area of display 0 is the bound the box's width must respect.
    const wxRect area = wxDisplay(0u).GetClientArea();
    for (const wxString& text : {message, wxString("Short first line.\nSecond line.")}) {
        vmMessageBoxDialog dialog(text, "", "", wxOK | wxICON_ERROR, nullptr);
        dialog.Show();
        // Showing the dialog and yielding lets layout and wrapping run before any size is read.
        wxYield();
        wxStaticText* label = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(child)) label = t;
        ASSERT_TRUE(label);
        EXPECT_LE(dialog.GetSize().x, area.width);
        // The cached best size is dropped so it is recomputed for the label text as it is now.
        label->InvalidateBestSize();
        const wxSize best = label->GetBestSize();
        EXPECT_GE(label->GetSize().x, best.x);
        EXPECT_GE(label->GetSize().y, best.y) << "every line of the message has room";
        wxString shown = label->GetLabelText();
        // Line breaks are turned into spaces on both sides so breaks added by wrapping do not
        // count as differences; Trim then removes the trailing space left by the repeated
        // sentence.
        shown.Replace("\n", " ");
        wxString written = text;
        written.Replace("\n", " ");
        EXPECT_EQ(shown.Trim(), written.Trim()) << "the words are all there, in order";
        // Only the short message must come back exactly as written, including its own line break.
        if (text != message) EXPECT_EQ(label->GetLabelText(), text);
        dialog.Hide();
    }
}

TEST(MessageBox, FocusGoesToTheLastFocusButton) {
    struct Case {
        long style;
        int focus;
    };
    // For No and Cancel the focus is -1, so only showing and destroying that box are checked, with
    // no expectation about focus.
    for (const Case& c : {Case{wxOK | wxCANCEL, 5100}, Case{wxYES | wxNO | wxCANCEL, 5103}, Case{wxNO | wxCANCEL, -1}}) {
        auto* dialog = new vmMessageBoxDialog("Focus", "", "", c.style, nullptr);
        dialog->Show();
        // About 200 milliseconds of yields gives any deferred focus change time to happen before
        // the focus is read.
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        wxWindow* focus = wxWindow::FindFocus();
        if (c.focus > 0) {
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->GetId(), c.focus);
        }
        dialog->Destroy();
        // Yielding after Destroy lets the window actually go away before the next case opens its
        // own.
        wxYield();
    }
}
