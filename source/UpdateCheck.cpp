/*
 * Parses the two update-server files and decides what an update check does, without windows or
 * network access. ReadLeadingInteger is the number reader for both parsers. ParseIconSetVersions
 * yields the rows that SelectIconSetUpdates filters through the caller's older-than test.
 * DecideUpdates combines the server version and the resulting count into an action, a message and
 * a message-box style.
 */
#include "UpdateCheck.h"

#include "UpdateState.h"

#include <climits>

#include <wx/arrstr.h>
#include <wx/intl.h>

namespace {

constexpr long kQuestionStyle = 0x400 | 0x8 | 0x2;  // question picture, Yes and No
constexpr long kInformationStyle = 0x800 | 0x4;     // information picture, OK

}  // namespace

int ReadLeadingInteger(const wxString& field) {
    size_t i = 0;
    while (i < field.length() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n' ||
                                  field[i] == '\v' || field[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < field.length() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int64_t value = 0;
    // The value is capped at INT_MAX + 1, so long digit runs cannot overflow int64_t. That extra
    // one lets "-2147483648" negate to exactly INT_MIN, while "99999999999" clamps to INT_MAX.
    for (; i < field.length() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i].GetValue() - '0');
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

ServerVersion ParseApplicationVersion(const wxString& text) {
    const wxArrayString fields = wxSplit(text, ';', '\\');
    ServerVersion version;
    // Empty text gives no fields and so version 0.0; "2" alone leaves minor at 0.
    if (!fields.empty()) version.major = ReadLeadingInteger(fields[0]);
    if (fields.size() > 1) version.minor = ReadLeadingInteger(fields[1]);
    return version;
}

std::vector<IconSetVersion> ParseIconSetVersions(const wxString& text) {
    std::vector<IconSetVersion> sets;
    // Lines are split plainly: a "\" at the end of a line never joins it with the next.
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        const wxArrayString fields = wxSplit(line, ';', '\\');
        // "a;b;;1;2" (empty archive) and "a;b;c;1" (four fields) are dropped, but empty version
        // fields pass and read as 0.
        if (fields.size() != 5 || fields[0].empty() || fields[1].empty() || fields[2].empty()) continue;
        sets.push_back({fields[0], fields[1], fields[2], ReadLeadingInteger(fields[3]), ReadLeadingInteger(fields[4])});
    }
    return sets;
}

IconSetUpdates SelectIconSetUpdates(const std::vector<IconSetVersion>& sets, const IconSetOlderTest& isOlder) {
    IconSetUpdates updates;
    for (const IconSetVersion& s : sets) {
        if (!isOlder(s.family, s.set, s.version, s.subversion)) continue;
        // Family and set are joined with a backslash ("Office" and "Blue" give "Office\Blue");
        // folders and archives stay index-aligned.
        updates.folders.push_back(s.family + "\\" + s.set);
        updates.archives.push_back(s.archive);
    }
    return updates;
}

UpdateDecision DecideUpdates(bool automatic, bool autoApplication, bool autoIconSets, const ServerVersion& server,
                             int iconSetCount) {
    UpdateDecision d;
    // The server version "2;11" gives 211, and only a strictly greater number counts as newer.
    const bool applicationNewer = server.Number() > kApplicationVersion;
    const bool iconSetsNew = iconSetCount > 0;
    if (automatic && (autoApplication || autoIconSets)) {
        // Either option lets both kinds be installed: the options are not applied per kind.
        if (applicationNewer || iconSetsNew) {
            d.action = UpdateAction::Download;
            d.application = applicationNewer;
            d.iconSets = iconSetsNew;
        }
        return d;
    }
    // The question style is set for every asking branch; only UpToDate replaces it.
    d.style = kQuestionStyle;
    if (applicationNewer && iconSetsNew) {
        d.action = UpdateAction::Ask;
        d.application = d.iconSets = true;
        d.text = wxString::Format(
            _("Velmora Quillora version %d.%02d and icon set updates are available.\n\nDo you want to update now?"),
            server.major, server.minor);
    } else if (applicationNewer) {
        // An automatic check without auto-update options stays silent when only the application is
        // newer.
        if (automatic) return {};
        d.action = UpdateAction::Ask;
        d.application = true;
        d.text = wxString::Format(_("Velmora Quillora version %d.%02d is available.\n\nDo you want to update now?"),
                                  server.major, server.minor);
    } else if (iconSetsNew) {
        d.action = UpdateAction::Ask;
        d.iconSets = true;
        // The count is at least 1 here, and exactly 1 picks the singular text.
        d.text = wxString::Format(iconSetCount == 1
                                      ? _("%d icon set update is available.\n\nDo you want to update now?")
                                      : _("%d icon set updates are available.\n\nDo you want to update now?"),
                                  iconSetCount);
    } else {
        // An automatic check with nothing new ends with Nothing instead of the up-to-date message.
        if (automatic) return {};
        d.action = UpdateAction::UpToDate;
        d.style = kInformationStyle;
        d.text = _("Quillora and all icon sets are up to date. ");
    }
    return d;
}
