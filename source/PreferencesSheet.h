#pragma once
// The "Preferences" dialog: six pages (General, Editors, Overlays, Auto-Update, Internet, Cache
// Files) over the option globals. OK copies the controls into the globals and ends with 4;
// Cancel changes nothing.

#include "Preferences.h"

#include <wx/propdlg.h>

#include <vector>

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxButton;
class wxVmTextCtrl;

/// The cache size as the Cache Files page shows it beside its slider ("250 MB").
wxString CacheSizeText(int megabytes);

class PreferencesPropertySheet : public wxPropertySheetDialog {
public:
    explicit PreferencesPropertySheet(wxWindow* parent);

    /// After OK: the interface language or the requested theme changed (a restart applies them).
    bool m_languageChanged = false;
    bool m_themeChanged = false;

    /// What OK does before it ends the dialog: the controls into the option globals, and the
    /// language and theme flags set when they changed.
    void ApplyChoices();
    /// The controls' state now (what OK would apply).
    PreferenceChoices GetChoices() const;

    // Windows the tests drive.
    wxCheckBox* ProxyCheck() const { return m_proxyCheck; }
    wxVmTextCtrl* ProxyUserField() const { return m_userField; }
    wxVmTextCtrl* ProxyPasswordField() const { return m_passwordField; }
    wxCheckBox* CacheCheck() const { return m_cacheCheck; }
    wxSlider* CacheSlider() const { return m_cacheSlider; }
    /// The size the cache slider stands at, beside it.
    wxStaticText* CacheScaleLabel() const { return m_cacheScale; }
    wxListBox* LanguageList() const { return m_languageList; }
    wxListBox* EditorsList() const { return m_editorsList; }
    wxVmTextCtrl* EditorField() const { return m_editorField; }
    wxRadioButton* ThemeButton(int mode) const { return m_themeButtons[mode]; }
    wxRadioButton* TrimweaveButton() const { return m_trimweave; }
    wxCheckBox* OptionCheck(int index) const { return m_optionChecks[index]; }
    wxCheckBox* UpdateCheck(int index) const { return m_updateChecks[index]; }
    wxVmTextCtrl* SeparatorField() const { return m_separatorField; }

    void UpdateProxyControls();
    void UpdateCacheControls();

protected:
    wxBookCtrlBase* CreateBookCtrl() override;

private:
    wxWindow* CreateGeneralPage(wxWindow* book);
    wxWindow* CreateEditorsPage(wxWindow* book);
    wxWindow* CreateOverlaysPage(wxWindow* book);
    wxWindow* CreateAutoUpdatePage(wxWindow* book);
    wxWindow* CreateInternetPage(wxWindow* book);
    wxWindow* CreateCacheFilesPage(wxWindow* book);

    void OnOK(wxCommandEvent& event);
    void OnProxyCheck(wxCommandEvent& event);
    void OnBrowseEditor(wxCommandEvent& event);
    void OnSetDefaultEditor(wxCommandEvent& event);
    void OnCacheCheck(wxCommandEvent& event);

    wxCheckBox* m_optionChecks[4] = {};  ///< 1002, 1016, 1009, 1010 of the General page
    wxVmTextCtrl* m_separatorField = nullptr;
    std::vector<int> m_languageCodes;
    wxRadioButton* m_themeButtons[3] = {};  ///< system, light, dark
    wxRadioButton* m_trimweave = nullptr;
    wxRadioButton* m_masks = nullptr;
    wxCheckBox* m_cacheCheck = nullptr;
    wxStaticText* m_cacheScale = nullptr;
    wxSlider* m_cacheSlider = nullptr;
    wxCheckBox* m_proxyCheck = nullptr;
    wxVmTextCtrl* m_passwordField = nullptr;
    wxVmTextCtrl* m_userField = nullptr;
    wxVmTextCtrl* m_editorField = nullptr;
    wxCheckBox* m_updateChecks[2] = {};
    wxStaticText* m_userLabel = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxButton* m_browseButton = nullptr;
    wxListBox* m_editorsList = nullptr;
    wxListBox* m_languageList = nullptr;
    wxButton* m_setDefaultButton = nullptr;
};
