/*
 * Tracks what an owner-drawn check box shows as it gets mouse, key, focus and enable input; each
 * handler updates the flags and picks the strip cell, and LeftUp and KeyUp return true when the
 * check toggled.
 */
#include "controls/CheckBoxState.h"

void CheckBoxState::SetCheck(bool checked)
{
    m_checked = checked;
    // The image is the normal cell plus an offset: +4 disabled, +2 while the mouse is pressed
    // inside or space is held. Example: unchecked with space held gives 1 + 2 = 3.
    int offset = 0;
    if (m_disabled)
        offset = 4;
    else if (m_mousePressed)
        offset = m_hot ? 2 : 0;
    else
        offset = m_spaceHeld ? 2 : 0;
    m_image = NormalImage() + offset;
}

void CheckBoxState::Enable(bool enable)
{
    if (enable) {
        m_disabled = false;
        m_image = m_image == 4 ? 0 : 1;
    } else {
        m_disabled = true;
        m_image = m_checked ? 4 : 5;
    }
}

void CheckBoxState::SetFocus() { m_focused = true; }

void CheckBoxState::KillFocus()
{
    // A space press cut off by losing the focus shows the normal cell and never toggles.
    if (m_spaceHeld) {
        m_spaceHeld = false;
        m_image = NormalImage();
    }
    m_focused = false;
}

void CheckBoxState::LeftDown()
{
    m_mousePressed = true;
    m_hot = true;
    m_image = PressedImage();
}

void CheckBoxState::MouseMove(bool inside)
{
    if (!m_mousePressed)
        return;
    if (inside) {
        if (!m_hot) {
            m_hot = true;
            m_image = PressedImage();
        }
    } else {
        m_image = NormalImage();
        m_hot = false;
    }
}

bool CheckBoxState::LeftUp(bool inside)
{
    // A release that follows no press on the control (pressed elsewhere, released here) is no click.
    if (!m_mousePressed)
        return false;
    m_mousePressed = false;
    if (inside) {
        m_checked = !m_checked;
        // The check toggles first, so a still-held space key shows the pressed cell of the new
        // state.
        m_image = m_spaceHeld ? PressedImage() : NormalImage();
        return true;
    }
    if (m_spaceHeld)
        m_image = PressedImage();
    return false;
}

void CheckBoxState::KeyDown(bool space)
{
    if (space) {
        if (!m_spaceHeld) {
            m_spaceHeld = true;
            if (!m_mousePressed)
                m_image = PressedImage();
        }
    } else if (m_spaceHeld) {
        m_spaceHeld = false;
        if (!m_mousePressed)
            m_image = NormalImage();
    }
}

bool CheckBoxState::KeyUp(bool space)
{
    if (!space || !m_spaceHeld)
        return false;
    m_spaceHeld = false;
    // Space released while the mouse is pressed cancels the key press; the mouse release decides
    // instead.
    if (m_mousePressed)
        return false;
    m_checked = !m_checked;
    m_image = NormalImage();
    return true;
}
