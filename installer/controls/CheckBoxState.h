#pragma once
// What an owner-drawn check box shows, as a state machine a test drives without a display. The
// image index names one cell of the check-box strip:
// 0 checked, 1 unchecked, 2 checked pressed, 3 unchecked pressed, 4 checked disabled,
// 5 unchecked disabled.

class CheckBoxState {
public:
    int Image() const { return m_image; }
    bool Checked() const { return m_checked; }
    bool Disabled() const { return m_disabled; }
    bool Focused() const { return m_focused; }
    bool SpaceHeld() const { return m_spaceHeld; }
    bool MousePressed() const { return m_mousePressed; }

    /// Sets the check state and shows its image: the normal one, the disabled one, or the pressed
    /// one while the mouse is pressed inside or the space key is held.
    void SetCheck(bool checked);
    /// Enabling shows 0 when the disabled image was 4, else 1; disabling shows 4 or 5.
    void Enable(bool enable);
    void SetFocus();
    /// Loses the focus; a held space key is released without toggling.
    void KillFocus();

    /// The left button went down (or double-clicked) on the control.
    void LeftDown();
    /// The mouse moved; only counts while the button is pressed.
    void MouseMove(bool inside);
    /// The left button went up; true when the state toggled (released inside).
    bool LeftUp(bool inside);
    /// A key went down; `space` tells whether it is the space key.
    void KeyDown(bool space);
    /// A key went up; true when the state toggled (space released after a press).
    bool KeyUp(bool space);

private:
    int NormalImage() const { return m_checked ? 0 : 1; }
    int PressedImage() const { return m_checked ? 2 : 3; }

    int m_image = 1;
    bool m_checked = false;
    bool m_disabled = false;
    bool m_focused = false;
    bool m_hot = false;
    bool m_spaceHeld = false;
    bool m_mousePressed = false;
};
