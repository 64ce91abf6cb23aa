// The colour picker dialog, its views and the colour choice: field values, typing and Enter,
// invalid HTML text, the preview, the recent-colour swatches, the gradients and their caches,
// ChooseColour with both choosers, the pop-up menu and the colour button.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

#include "ModalHook.h"
#include "Settle.h"
#include "TestSupport.h"
#include "WxPrinters.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "dialogs/ColourChoice.h"
#include "dialogs/ColourPickerDialog.h"
#include "dialogs/ColourPickerViews.h"
#include "library/ColourPalettes.h"
#include "utilities/Globals.h"

namespace {

using Picker = VmColorPickerDialog;

/// The values of the ten number fields, in the dialog's field order.
std::vector<int> Fields(const Picker& dialog) {
    std::vector<int> values;
    // The fields are read in the dialog's order: hue, saturation, brightness, red, green, blue,
    // cyan, magenta, yellow, black. The expected vectors below follow it, and the test indexes
    // them with kHue, kCyan and kBlack.
    for (int f = 0; f < Picker::kFieldCount; ++f) values.push_back(int(dialog.GetField(Picker::Field(f))->GetValue()));
    return values;
}

// The raw text of the HTML field. It can differ from the current colour, because typed text is
// kept as typed until Enter normalises it.
wxString Html(const Picker& dialog) { return dialog.GetHtmlField()->GetValue(); }

void PressKey(wxWindow* window, int key) {
    // A char-hook event, the kind a wx dialog gets for a key before its focused child, is sent
    // straight to the dialog's handler. This is how Enter, numpad Enter and Escape reach it.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void ClickButton(wxWindow* dialog, int id) {
    // The test fails if no child carries the id. The button event goes to the button's own handler
    // and, as a command event, travels up to the dialog or panel that handles it.
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_TRUE(button) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

/// Steps a number field to a value as the user does: the wrapper's spin event after the change.
void SetField(Picker& dialog, Picker::Field field, int value) {
    // SetValue only changes the number. So the test builds the spin event the dialog reacts to,
    // with the control's id and its resulting value, and hands it to the dialog's handler.
    wxVmSpinCtrlDouble* control = dialog.GetField(field);
    control->SetValue(value);
    wxSpinDoubleEvent event(wxEVT_SPINCTRLDOUBLE, control->GetId(), control->GetValue());
    event.SetEventObject(control);
    dialog.GetEventHandler()->ProcessEvent(event);
}

void MouseAt(wxWindow* window, wxEventType type, int x, int y) {
    // Coordinates are client coordinates of the window, and the event goes only to that window's
    // handler. Tests may place it outside the window to check clamping.
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

/// A shown, non-modal picker; its ending hides it and sets the return code.
struct ShownPicker {
    // The dialog has no parent and is shown non-modally. Settle lets it lay out, paint and take
    // focus, so client sizes and the focus check are real before a test reads them.
    explicit ShownPicker(const wxColour& colour) : dialog(new Picker(nullptr, colour, "Pick")) {
        dialog->Show();
        Settle(50);
    }
    ~ShownPicker() { dialog->Destroy(); }
    Picker* operator->() const { return dialog; }
    Picker& operator*() const { return *dialog; }
    Picker* dialog;
};

/// Expects one modal dialog of the type and answers it with the function.
template <class Dialog>
class ExpectAnswer : public wxExpectModalBase<Dialog, ExpectAnswer<Dialog>> {
public:
    // Plugs into the toolkit's modal-dialog test hook. When a modal dialog of type Dialog is shown
    // inside wxTEST_DIALOG, OnInvoked runs the stored function instead of a real modal loop, and
    // its result becomes the dialog's return code.
    explicit ExpectAnswer(std::function<int(Dialog*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return m_answer(dialog); }

private:
    std::function<int(Dialog*)> m_answer;
};
using ExpectPicker = ExpectAnswer<Picker>;
using ExpectSystemDialog = ExpectAnswer<wxColourDialog>;

ExpectAnswer<vmMessageBoxDialog> ExpectMessage() {
    // The warning shown for invalid HTML text is answered with OK, so the test goes on without a
    // user.
    return ExpectAnswer<vmMessageBoxDialog>([](vmMessageBoxDialog*) { return wxID_OK; });
}

class ColourPicker : public ::testing::Test {
protected:
    void SetUp() override {
        // The recent list and theme mode are process-wide. They are saved here and restored in
        // TearDown, and the list is emptied so the swatch area starts from a known state.
        m_savedRecent = gRecentColors;
        m_savedMode = gInterfaceColorMode;
        gRecentColors.clear();
    }
    void TearDown() override {
        gRecentColors = m_savedRecent;
        gInterfaceColorMode = m_savedMode;
        // The program's own picker is switched back on because the system-dialog test turns it
        // off.
        gUseVelmoraColorPicker = true;
    }
    std::vector<wxColour> m_savedRecent;
    int m_savedMode = 1;
};

TEST_F(ColourPicker, OpensWithTheColourInEveryViewAndOkKeepsIt) {
    ShownPicker dialog(wxColour(30, 144, 255));
    // For (30, 144, 255): the maximum 255 gives brightness 100 and saturation (255 - 30) / 255 ≈
    // 88. Cyan is 1 - 30/255 ≈ 88, magenta is 1 - 144/255 ≈ 44, and yellow and black are 0.
    EXPECT_EQ(Fields(*dialog), (std::vector<int>{210, 88, 100, 30, 144, 255, 88, 44, 0, 0}));
    EXPECT_EQ(Html(*dialog), "1E90FF");
    long from = -1, to = -1;
    // On opening, the whole HTML text (characters 0 to 6) is selected, and the field holds focus,
    // so typing replaces it.
    dialog->GetHtmlField()->GetInner()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);
    EXPECT_EQ(dialog->GetHueBar()->GetHue(), 210);
    EXPECT_EQ(dialog->GetSatValBox()->GetSaturation(), 88);
    EXPECT_EQ(dialog->GetSatValBox()->GetBrightness(), 100);
    EXPECT_EQ(dialog->GetName(), "VmColorPickerDialog");
    EXPECT_EQ(dialog->GetField(Picker::kHue)->GetName(), "wxVmSpinCtrlDouble");

    EXPECT_EQ(wxWindow::FindFocus(), dialog->GetHtmlField()->GetInner());

    ClickButton(dialog.dialog, wxID_OK);  // the toolkit's OK processing hides a modeless dialog
    SettleUntil([&] { return !dialog->IsShown(); });
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(30, 144, 255));
}

TEST_F(ColourPicker, TypedHtmlTakesEffectAndEnterNormalisesAndConfirms) {
    ShownPicker dialog(wxColour(30, 144, 255));
    // HTML text takes effect as soon as it is set. The three-digit form 0f0 is read as (0, 255,
    // 0), and every field follows: hue 120, cyan 100, yellow 100.
    dialog->GetHtmlField()->SetValue("0f0");
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(0, 255, 0));
    EXPECT_EQ(Html(*dialog), "0f0");  // the text stays as typed
    EXPECT_EQ(Fields(*dialog), (std::vector<int>{120, 100, 100, 0, 255, 0, 100, 0, 100, 0}));

    dialog->GetHtmlField()->SetValue("0f");  // not a colour yet: nothing changes
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(0, 255, 0));
    // Surrounding spaces and a leading # are accepted. Enter then rewrites the text as six
    // upper-case digits before the dialog ends.
    dialog->GetHtmlField()->SetValue(" #0f0 ");

    PressKey(dialog.dialog, WXK_RETURN);
    EXPECT_EQ(Html(*dialog), "00FF00");
    EXPECT_TRUE(dialog->IsShown());  // ends after the current event
    SettleUntil([&] { return !dialog->IsShown(); });
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(0, 255, 0));
}

TEST_F(ColourPicker, InvalidHtmlWarnsAndKeepsTheDialogOpen) {
    ShownPicker dialog(wxColour(10, 20, 30));
    dialog->GetHtmlField()->SetValue("12345");
    // Each of the three ways to confirm must raise exactly one warning, answered by ExpectMessage.
    // Each must leave the dialog open, the text untouched and the colour at the last valid one.
    for (const auto& confirm : std::vector<std::function<void()>>{
             [&] { PressKey(dialog.dialog, WXK_RETURN); }, [&] { PressKey(dialog.dialog, WXK_NUMPAD_ENTER); },
             [&] { ClickButton(dialog.dialog, wxID_OK); }}) {
        wxTEST_DIALOG(confirm(), ExpectMessage());
        Settle(30);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(Html(*dialog), "12345");
        EXPECT_EQ(dialog->GetCurrentColour(), wxColour(10, 20, 30));  // the last valid colour
    }
}

TEST_F(ColourPicker, EscapeAndCloseBoxCancel) {
    // The dialog is rebuilt for each way, so both Escape and the close box start from a shown
    // dialog. Both end it only after the current event, with wxID_CANCEL.
    for (bool escape : {true, false}) {
        ShownPicker dialog(wxColour(1, 2, 3));
        if (escape)
            PressKey(dialog.dialog, WXK_ESCAPE);
        else
            dialog->Close();
        EXPECT_TRUE(dialog->IsShown());
        SettleUntil([&] { return !dialog->IsShown(); });
        EXPECT_FALSE(dialog->IsShown()) << escape;
        EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL) << escape;
    }
}

TEST_F(ColourPicker, FieldsUpdateTheOtherViews) {
    ShownPicker dialog(wxColour(0, 0, 0));
    SetField(*dialog, Picker::kSaturation, 60);  // no brightness: still black
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(0, 0, 0));
    // The colour stays black, but the saturation field keeps the typed 60, and black reads 100.
    EXPECT_EQ(Fields(*dialog), (std::vector<int>{0, 60, 0, 0, 0, 0, 0, 0, 0, 100}));

    SetField(*dialog, Picker::kRed, 100);  // RGB fields are taken exactly
    SetField(*dialog, Picker::kGreen, 150);
    SetField(*dialog, Picker::kBlue, 200);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(100, 150, 200));
    // For (100, 150, 200): hue is 210, saturation is (200 - 100) / 200 = 50, and brightness is
    // 200/255 ≈ 78. Cyan is 1 - 100/200 = 50, magenta 25, yellow 0, and black 1 - 200/255 ≈ 22.
    EXPECT_EQ(Fields(*dialog), (std::vector<int>{210, 50, 78, 100, 150, 200, 50, 25, 0, 22}));
    EXPECT_EQ(Html(*dialog), "6496C8");

    SetField(*dialog, Picker::kBlack, 22);  // CMYK passes through whole degrees and percents
    // The colour is rebuilt from the whole-percent CMYK fields. Red is (1 - 0.50) × (1 - 0.22) ×
    // 255 ≈ 99.5 → 99, green is 0.75 × 0.78 × 255 ≈ 149, and blue is 0.78 × 255 ≈ 199, so each
    // channel ends one below the typed RGB.
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(99, 149, 199));
    EXPECT_EQ(Fields(*dialog)[Picker::kCyan], 50);

    SetField(*dialog, Picker::kHue, 0);
    SetField(*dialog, Picker::kSaturation, 100);
    SetField(*dialog, Picker::kBrightness, 100);
    // Hue 0 at full saturation and brightness is pure red, and the hue strip follows the field.
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(255, 0, 0));
    EXPECT_EQ(Html(*dialog), "FF0000");
    EXPECT_EQ(dialog->GetHueBar()->GetHue(), 0);
}

TEST_F(ColourPicker, HueRoundedTo360ShowsAs359AndKeepsTheExactColour) {
    // For (255, 0, 1), the hue is 360 - 60 × 1/255 ≈ 359.8, which rounds to 360 and is shown as
    // 359 in the field and the strip. The colour itself stays exactly the one given; it is not
    // rebuilt from the rounded values.
    ShownPicker dialog(wxColour(255, 0, 1));
    EXPECT_EQ(Fields(*dialog)[Picker::kHue], 359);
    EXPECT_EQ(dialog->GetHueBar()->GetHue(), 359);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(255, 0, 1));
}

TEST_F(ColourPicker, PreviewLowerHalfGivesBackTheInitialColourThroughHsb) {
    ShownPicker dialog(wxColour(100, 150, 200));
    // Red is changed first so that restoring the initial colour is visible.
    SetField(*dialog, Picker::kRed, 7);
    PreviewPanel* preview = dialog->GetPreview();
    const int height = preview->GetClientSize().y;
    MouseAt(preview, wxEVT_LEFT_UP, 5, height / 2 - 1);  // upper half: nothing
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(7, 150, 200));
    // The lower half starts at height / 2. The initial colour comes back rebuilt from whole-number
    // HSB (210, 50, 78) rather than copied, so (100, 150, 200) returns as (99, 149, 199).
    MouseAt(preview, wxEVT_LEFT_UP, 5, height / 2);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(99, 149, 199));
    EXPECT_EQ(dialog->GetInitialColour(), wxColour(100, 150, 200));
}

TEST_F(ColourPicker, StripAndSquareFollowTheMouseWithinTheirEdges) {
    ShownPicker dialog(wxColour(255, 255, 255));
    HueBar* strip = dialog->GetHueBar();
    SatValBox* square = dialog->GetSatValBox();
    const wxSize stripSize = strip->GetClientSize();
    const wxSize squareSize = square->GetClientSize();

    // In the square, x gives saturation and y gives brightness, with full brightness at the top. A
    // press starts a drag, and motion outside the square is clamped to its edges.
    MouseAt(square, wxEVT_LEFT_DOWN, squareSize.x - 1, 0);  // top right: full saturation and brightness
    EXPECT_TRUE(square->IsDragging());
    MouseAt(square, wxEVT_MOTION, -40, squareSize.y + 40);  // dragged out: clamped to bottom left
    EXPECT_EQ(square->GetSaturation(), 0);
    EXPECT_EQ(square->GetBrightness(), 0);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(0, 0, 0));
    MouseAt(square, wxEVT_MOTION, squareSize.x + 40, -40);
    // The release at (0, 0) does not move the mark. The values stay at the clamped top right set
    // by the last motion, and the drag and the mouse capture end.
    MouseAt(square, wxEVT_LEFT_UP, 0, 0);
    EXPECT_FALSE(square->IsDragging());
    EXPECT_FALSE(square->HasCapture());
    EXPECT_EQ(square->GetSaturation(), 100);
    EXPECT_EQ(square->GetBrightness(), 100);

    // In the strip, hue falls as y grows: anything above the top clamps to 359 and anything below
    // the bottom to 0. Hue 0 with the square's full saturation and brightness gives red.
    MouseAt(strip, wxEVT_LEFT_DOWN, 3, -30);  // above the top: 359
    EXPECT_EQ(strip->GetHue(), 359);
    MouseAt(strip, wxEVT_MOTION, 3, stripSize.y + 30);  // below the bottom: 0
    EXPECT_EQ(strip->GetHue(), 0);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(255, 0, 0));
    MouseAt(strip, wxEVT_MOTION, 3, (stripSize.y - 1) / 2);
    const int middle = strip->GetHue();
    // The middle row (height - 1) / 2 lands on 179 or 180 depending on the strip's height, and the
    // hue field shows the same value.
    EXPECT_NEAR(middle, 179.5, 0.5);
    EXPECT_EQ(Fields(*dialog)[Picker::kHue], middle);

    // A lost capture ends the drag: later motion changes nothing.
    wxMouseCaptureLostEvent lost(strip->GetId());
    strip->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(strip->IsDragging());
    MouseAt(strip, wxEVT_MOTION, 3, 0);
    EXPECT_EQ(strip->GetHue(), middle);
    // The capture is released if it is still held, so no later test starts with the mouse
    // captured.
    if (strip->HasCapture()) strip->ReleaseMouse();
}

TEST_F(ColourPicker, RecentSwatchesFillTwoRows) {
    // Thirty colours fill two rows: 22 in the first and 8 in the second. Swatch ids are 6100 plus
    // the list index, so 6121 ends the first row, 6122 starts the second, and 6129 is the last id.
    for (int i = 0; i < 30; ++i) gRecentColors.push_back(wxColour(i * 8, 100, 200));
    gRecentColors[3] = wxColour();  // an unreadable stored colour keeps its place, white
    // Entry 1 holds (100, 150, 200), so clicking it shows the rounding through HSB that the
    // preview also shows.
    gRecentColors[1] = wxColour(100, 150, 200);
    ShownPicker dialog(wxColour(1, 1, 1));
    ASSERT_TRUE(dialog->GetSwatchRow(0));
    ASSERT_TRUE(dialog->GetSwatchRow(1));
    EXPECT_EQ(dialog->GetSwatchRow(0)->GetItemCount(), 22u);
    EXPECT_EQ(dialog->GetSwatchRow(1)->GetItemCount(), 8u);
    EXPECT_EQ(dialog->GetSwatchRow(0)->GetItem(size_t(21))->GetWindow()->GetId(), 6121);
    EXPECT_EQ(dialog->GetSwatchRow(1)->GetItem(size_t(0))->GetWindow()->GetId(), 6122);
    EXPECT_TRUE(dialog->FindWindow(6129));
    EXPECT_FALSE(dialog->FindWindow(6130));
    EXPECT_EQ(dialog->FindWindow(6103)->GetBackgroundColour(), *wxWHITE);
    // The second row lies below the first.
    EXPECT_GT(dialog->FindWindow(6122)->GetPosition().y, dialog->FindWindow(6100)->GetPosition().y);

    MouseAt(dialog->FindWindow(6101), wxEVT_LEFT_UP, 2, 2);
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(99, 149, 199));  // through whole degrees and percents
    MouseAt(dialog->FindWindow(6103), wxEVT_LEFT_UP, 2, 2);  // unreadable entry: nothing
    EXPECT_EQ(dialog->GetCurrentColour(), wxColour(99, 149, 199));
}

TEST_F(ColourPicker, NoRecentColourLeavesTheAreaEmpty) {
    ShownPicker dialog(wxColour(1, 1, 1));
    // With no recent colour, the first row exists but is empty, and the second row is not made at
    // all.
    EXPECT_EQ(dialog->GetSwatchRow(0)->GetItemCount(), 0u);
    EXPECT_FALSE(dialog->GetSwatchRow(1));
}

TEST_F(ColourPicker, LabelsFollowTheTheme) {
    // For each theme mode, every static label that is a direct child of the dialog must use the
    // theme's text colour: white in mode 2, dark grey otherwise.
    for (int mode : {1, 2}) {
        gInterfaceColorMode = mode;
        ShownPicker dialog(wxColour(1, 1, 1));
        const wxColour expected = mode == 2 ? wxColour(255, 255, 255) : wxColour(20, 20, 20);
        int labels = 0;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                EXPECT_EQ(label->GetForegroundColour(), expected) << label->GetLabel().utf8_string();
                ++labels;
            }
        EXPECT_EQ(labels, 14);  // ten components, "Select Color", "Preview", "HTML:", "Recently Used"
    }
}

TEST(ColourGradients, DrawnOnceAndKeptWhileHueAndSizeStay) {
    // MakeSatValBitmap returns true when it draws the square anew, and false when it reuses the
    // cached one for the same hue and size; the last argument is the block size. Repeating hue 17
    // reuses the cache, while a new hue (18) or one pixel less width (100) draws again.
    wxBitmap target(120, 100, 24);
    wxMemoryDC dc(target);
    const wxRect rect(0, 0, 101, 91);
    MakeSatValBitmap(dc, rect, 17, 2);  // made now, or kept from an earlier picker
    EXPECT_FALSE(MakeSatValBitmap(dc, rect, 17, 2));
    EXPECT_TRUE(MakeSatValBitmap(dc, rect, 18, 2));
    EXPECT_TRUE(MakeSatValBitmap(dc, wxRect(0, 0, 100, 91), 18, 2));
    dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
    dc.Clear();
    // The target is cleared to (1, 2, 3) before drawing hue 0, which returns true because the hue
    // changed. Pixels beside the 101 × 91 rectangle therefore keep that background.
    EXPECT_TRUE(MakeSatValBitmap(dc, rect, 0, 2));
    dc.SelectObject(wxNullBitmap);
    const wxImage square = target.ConvertToImage();
    const auto pixel = [&](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // Across x = 0..100 saturation rises, and down y = 0..90 brightness falls to 0.
    EXPECT_EQ(pixel(square, 0, 0), wxColour(255, 255, 255));  // no saturation, full brightness
    EXPECT_EQ(pixel(square, 100, 0), wxColour(255, 0, 0));    // the hue itself
    EXPECT_EQ(pixel(square, 50, 90), wxColour(0, 0, 0));      // no brightness
    // With block size 2, pixels (50, 44) and (51, 45) share one block, and (52, 44) starts the
    // next.
    EXPECT_EQ(pixel(square, 51, 45), pixel(square, 50, 44));  // one colour per 2 x 2 block
    EXPECT_NE(pixel(square, 52, 44), pixel(square, 50, 44));
    EXPECT_EQ(pixel(square, 105, 50), wxColour(1, 2, 3));     // nothing drawn beside the rectangle

    wxBitmap stripTarget(20, 361, 24);
    dc.SelectObject(stripTarget);
    // A strip 361 pixels tall has one row per hue, from 360 at the top to 0 at the bottom, so row
    // 240 is hue 120. The second call at the same size reuses the cache and returns false.
    EXPECT_TRUE(MakeHueBarBitmap(dc, wxRect(0, 0, 20, 361), 1));
    EXPECT_FALSE(MakeHueBarBitmap(dc, wxRect(0, 0, 20, 361), 1));
    dc.SelectObject(wxNullBitmap);
    const wxImage strip = stripTarget.ConvertToImage();
    EXPECT_EQ(pixel(strip, 0, 0), wxColour(255, 0, 0));      // hue 360 at the top
    EXPECT_EQ(pixel(strip, 19, 360), wxColour(255, 0, 0));   // hue 0 at the bottom
    EXPECT_EQ(pixel(strip, 5, 240), wxColour(0, 255, 0));    // hue 120
    EXPECT_EQ(pixel(strip, 5, 120), wxColour(0, 0, 255));    // hue 240
}

TEST_F(ColourPicker, TwoPickersWithTheSameHueShareTheSquare) {
    {
        // Update paints the first picker's square for hue 210 now, and Settle lets the paint run
        // before the picker is destroyed at the end of the block.
        ShownPicker first(wxColour(30, 144, 255));
        first->GetSatValBox()->Update();
        Settle(30);
    }
    ShownPicker second(wxColour(30, 144, 255));
    wxBitmap target(400, 400, 24);
    wxMemoryDC dc(target);
    // The second picker's square has the same client size, so drawing hue 210 at that size finds
    // the cache and returns false.
    EXPECT_FALSE(MakeSatValBitmap(dc, wxRect(wxPoint(0, 0), second->GetSatValBox()->GetClientSize()), 210, 2));
}

TEST_F(ColourPicker, ChooseColourWithTheProgramsPicker) {
    wxColour colour(30, 144, 255);
    wxString caption;
    // With OK, ChooseColour writes the picker's colour back and returns true. An empty caption
    // gives the default title "Choose color".
    wxTEST_DIALOG(EXPECT_TRUE(ChooseColour(colour, "")), ExpectPicker([&](Picker* dialog) {
                      caption = dialog->GetTitle();
                      dialog->SetColourFromRgb(1, 2, 3, Picker::kSourceNone);
                      return wxID_OK;
                  }));
    EXPECT_EQ(colour, wxColour(1, 2, 3));
    EXPECT_EQ(caption, "Choose color");
    EXPECT_TRUE(gRecentColors.empty());  // the callers add it

    // Cancel returns false and leaves the colour untouched, even though the picker's colour was
    // changed before the answer.
    wxTEST_DIALOG(EXPECT_FALSE(ChooseColour(colour, "Colorize Icon")), ExpectPicker([&](Picker* dialog) {
                      caption = dialog->GetTitle();
                      dialog->SetColourFromRgb(9, 9, 9, Picker::kSourceNone);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(colour, wxColour(1, 2, 3));
    EXPECT_EQ(caption, "Colorize Icon");
}

TEST_F(ColourPicker, ChooseColourWithTheSystemDialog) {
    // With the program's picker switched off, ChooseColour shows the toolkit's colour dialog
    // instead.
    gUseVelmoraColorPicker = false;
    wxColour colour(30, 144, 255);
    wxTEST_DIALOG(EXPECT_TRUE(ChooseColour(colour, "Colorize Icons - Color")),
                  ExpectSystemDialog([](wxColourDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Colorize Icons - Color");
                      // The system dialog opens in full mode, with the caller's colour as its
                      // starting colour.
                      EXPECT_TRUE(dialog->GetColourData().GetChooseFull());
                      EXPECT_EQ(dialog->GetColourData().GetColour(), wxColour(30, 144, 255));
                      return wxID_OK;
                  }));
    // The hook stands in for GTK's own run, so the chooser's colour is the one it started with.
    EXPECT_EQ(colour, wxColour(30, 144, 255));
    colour = wxColour(7, 8, 9);
    // Without a caption, the default title is used. Cancel discards the red set on the dialog and
    // returns false.
    wxTEST_DIALOG(EXPECT_FALSE(ChooseColour(colour)), ExpectSystemDialog([](wxColourDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Choose color");
                      dialog->GetColourData().SetColour(*wxRED);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(colour, wxColour(7, 8, 9));
}

class ColourMenu : public ColourPicker {
protected:
    void SetUp() override {
        // On top of the recent colours and theme, the palette list, its loaded flag and its folder
        // are reset, so BuildColourMenu sees only the palettes a test adds.
        ColourPicker::SetUp();
        m_savedFolder = gColorPalettesFolder;
        gColorPalettes.clear();
        gColorPalettesLoaded = false;
    }
    void TearDown() override {
        gColorPalettes.clear();
        gColorPalettesLoaded = false;
        gColorPalettesFolder = m_savedFolder;
        ColourPicker::TearDown();
    }
    static ColorPalette Palette(const wxString& name, int entries, int breakAt = -1) {
        // Entry j is colour (j, 0, 0), named "Swatch j". Entry breakAt gets an empty name, which
        // the menu shows as a separator.
        ColorPalette palette;
        palette.name = name;
        for (int j = 0; j < entries; ++j)
            palette.Append(wxColour(j, 0, 0), j == breakAt ? wxString() : wxString::Format("Swatch %d", j));
        return palette;
    }
    /// The menu's items as "sub:Name", "-" and "id:label".
    static std::vector<std::string> Items(const wxMenu& menu) {
        // Submenus, separators and plain items are told apart so one vector can show the menu's
        // whole structure.
        std::vector<std::string> items;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator())
                items.push_back("-");
            else if (item->IsSubMenu())
                items.push_back("sub:" + item->GetItemLabelText().utf8_string());
            else
                items.push_back(std::to_string(item->GetId()) + ":" + item->GetItemLabelText().utf8_string());
        }
        return items;
    }
    wxString m_savedFolder;
};

TEST_F(ColourMenu, PalettesThenChooseColourWithTheirSeparators) {
    // The menu lists the first palette, a separator, the other palettes, another separator, then
    // Choose Color with id 8000. With one palette, both separators follow it, as the second
    // expectation shows.
    EXPECT_EQ(Items(*BuildColourMenu()), (std::vector<std::string>{"8000:Choose Color..."}))
        << "no separator above the only item when there is no palette";
    gColorPalettes.push_back(Palette("One", 1));
    EXPECT_EQ(Items(*BuildColourMenu()), (std::vector<std::string>{"sub:One", "-", "-", "8000:Choose Color..."}));

    gColorPalettes.push_back(Palette("Two", 4, 2));
    gColorPalettes.push_back(Palette("Three", 1));
    const auto menu = BuildColourMenu();
    EXPECT_EQ(Items(*menu),
              (std::vector<std::string>{"sub:One", "-", "sub:Two", "sub:Three", "-", "8000:Choose Color..."}));
    const wxMenu* two = menu->FindItemByPosition(2)->GetSubMenu();
    // Palette items take 7000 + 100 × palette index + entry + 1, so palette 1, entry 0 is 7101.
    // The break at entry 2 shows as a separator, and its number 7103 appears on no item.
    EXPECT_EQ(Items(*two), (std::vector<std::string>{"7101:Swatch 0", "7102:Swatch 1", "-", "7104:Swatch 3"}));
    EXPECT_TRUE(two->FindItemByPosition(0)->GetBitmapBundle().IsOk());
    // GTK hides menu pictures by default; a swatch item shows its picture all the same.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    EXPECT_TRUE(gtk_image_menu_item_get_always_show_image(GTK_IMAGE_MENU_ITEM(two->FindItemByPosition(0)->GetMenuItem())));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

TEST_F(ColourMenu, IdsNeverCollideWithChooseColourOrPassTheRange) {
    // wxLogNull keeps any log output of the build out of the test run.
    wxLogNull quiet;
    for (int i = 0; i < 12; ++i) gColorPalettes.push_back(Palette(wxString::Format("P%d", i), 100));
    // With the limit 8001, palette 9's last entry would take 8000, the Choose Color id, so only
    // its first 99 entries appear. Palette 10 fits only entry 0, at 8001, and palette 11 gets no
    // submenu.
    const auto menu = BuildColourMenu(8001);
    // Palettes 0 to 10 fit below 8001 (palette 10 only with entry 0); palette 9 loses entry 99.
    EXPECT_EQ(menu->GetMenuItemCount(), 11u + 3u);
    EXPECT_EQ(menu->FindItemByPosition(10)->GetSubMenu()->GetMenuItemCount(), 99u);
    EXPECT_EQ(menu->FindItemByPosition(11)->GetSubMenu()->GetMenuItemCount(), 1u);
    int chooseItems = 0;
    for (const wxMenuItem* item : menu->GetMenuItems()) chooseItems += item->GetId() == kChooseColourMenuId;
    EXPECT_EQ(chooseItems, 1);
}

TEST_F(ColourMenu, ButtonWithoutPalettesOpensTheChooserAndReportsTheChoice) {
    testsupport::TempDir folder;
    // An empty temporary folder as the palette folder gives no palettes, so a click on the button
    // goes straight to the picker.
    gColorPalettesFolder = wxString::FromUTF8(folder.path().string());
    wxFrame frame(nullptr, wxID_ANY, "host");
    auto* panel = new wxPanel(&frame);
    ColourChoiceOptions options;
    options.title = "Colorize Icons - Choose Color";
    auto* button = new vmColourChoiceButton(panel, 1015, wxColour(60, 60, 60), options, wxPoint(20, 30), wxSize(66, 26));
    std::vector<wxColour> changes;
    panel->Bind(wxEVT_COLOURPICKER_CHANGED, [&](wxColourPickerEvent& e) {
        EXPECT_EQ(e.GetId(), 1015);
        changes.push_back(e.GetColour());
    });
    // The menu opens at the button's left edge, one pixel above its bottom.
    EXPECT_EQ(ColourMenuPosition(button), wxPoint(20, 30 + button->GetSize().y - 1));

    wxString caption;
    wxTEST_DIALOG(ClickButton(panel, 1015), ExpectPicker([&](Picker* dialog) {
                      caption = dialog->GetTitle();
                      EXPECT_EQ(dialog->GetInitialColour(), wxColour(60, 60, 60));
                      dialog->SetColourFromRgb(200, 10, 10, Picker::kSourceNone);
                      return wxID_OK;
                  }));
    EXPECT_EQ(caption, "Colorize Icons - Choose Color");
    EXPECT_EQ(changes, (std::vector<wxColour>{wxColour(200, 10, 10)}));
    EXPECT_EQ(button->GetColour(), wxColour(200, 10, 10));
    // Unlike ChooseColour alone, the button adds the chosen colour to the recent list, and it
    // sends exactly one change event with its own id.
    EXPECT_EQ(gRecentColors, (std::vector<wxColour>{wxColour(200, 10, 10)}));

    wxTEST_DIALOG(ClickButton(panel, 1015), ExpectPicker([](Picker*) { return wxID_CANCEL; }));
    EXPECT_EQ(changes.size(), 1u);  // cancelled: no change

    button->SetColour(*wxBLUE);  // from code: no event
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(button->GetColour(), *wxBLUE);
}

TEST_F(ColourMenu, PaletteChoicesApplyWithinBounds) {
    gColorPalettesLoaded = true;
    gColorPalettes.push_back(Palette("One", 3, 1));
    wxFrame frame(nullptr, wxID_ANY, "host");
    for (bool recent : {true, false}) {
        gRecentColors.clear();
        ColourChoiceOptions options;
        options.paletteChoiceIsRecent = recent;
        options.lastPaletteId = 8001;
        auto* button = new vmColourChoiceButton(&frame, wxID_ANY, *wxWHITE, options);
        int changes = 0;
        button->Bind(wxEVT_COLOURPICKER_CHANGED, [&](wxColourPickerEvent&) { ++changes; });
        for (int id : {7002, 7004, 7101, 7000, 8001, 9001, 6999})  // a break, beyond the palettes, out of range
            EXPECT_FALSE(button->ApplyMenuChoice(id)) << id;
        EXPECT_EQ(changes, 0);
        // 7003 is palette 0, entry 2, colour (2, 0, 0). It sends one change event and enters the
        // recent list only when paletteChoiceIsRecent is set.
        EXPECT_TRUE(button->ApplyMenuChoice(7003));
        EXPECT_EQ(button->GetColour(), wxColour(2, 0, 0));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(gRecentColors.size(), recent ? 1u : 0u);
    }
}

}  // namespace
