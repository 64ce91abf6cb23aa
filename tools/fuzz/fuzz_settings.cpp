// The number and list readers of stored settings (integer lists, bar lists, delimited fields, C
// numbers, short colours, stored dates) on arbitrary text; integer lists must survive being
// written and read again.
// fuzz-libs: quillora_utilities

#include "FuzzSupport.h"
#include "utilities/TextUtils.h"

#include <wx/arrstr.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 14)) return 0;
    fuzzsupport::Root();
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    std::vector<int32_t> numbers;
    ParseIntList(text, numbers);
    std::vector<uint32_t> unsignedNumbers;
    for (int32_t n : numbers)
        if (n >= 0) unsignedNumbers.push_back(uint32_t(n));
    wxString joined;
    JoinIntList(unsignedNumbers, joined);
    std::vector<int32_t> again;
    ParseIntList(joined, again);
    if (again.size() != unsignedNumbers.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (uint32_t(again[i]) != unsignedNumbers[i]) std::abort();
    wxArrayString fields;
    SplitBarList(text, fields);
    wxString bar;
    JoinBarList(fields, bar);
    for (int i = -1; i < 4; ++i) GetDelimitedField(text, i, '|');
    wxString left, right;
    SplitAtLastBar(text, left, right);
    SplitAtFirst(text, ';', left, right);
    long integer = 0;
    ParseCInteger(text, integer);
    double real = 0.0;
    ParseCDouble(text, real);
    ExpandShortHexColour(text);
    FormatLongDate(text);
    return 0;
}
