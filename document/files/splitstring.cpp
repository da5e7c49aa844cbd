/*
 * Turns text into tokens and number fields for the text readers. splitString cuts text at
 * delimiter characters. Each parser first deals with blanks and with a leading '+', which
 * std::from_chars refuses, and then lets from_chars read the digits, so the locale never matters.
 * parseNumberField, parseIntegerField and parseArchiveReal take the whole field.
 * parseLeadingNumber and parseLeadingAtof take only a numeric prefix, and isExactFloat reads
 * through a classic-locale stream.
 */
#include "splitstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

void splitString(const std::string& text, std::vector<std::string>& tokens,
                 const std::string& delimiters)
{
    tokens.clear();
    std::string::size_type start = text.find_first_not_of(delimiters);
    std::string::size_type end = text.find_first_of(delimiters);
    while (start != std::string::npos) {
        // With a leading delimiter, end lies before start: the first token is
        // then everything from start to the end of the text.
        tokens.push_back(end == std::string::npos || end < start ? text.substr(start)
                                                                 : text.substr(start, end - start));
        // The search restarts at end, and find_first_not_of skips the whole delimiter run. For
        // ";12.5;100", start=1 and end=0 give "12.5;100"; then start=1 and end=5 give "12.5".
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}

namespace
{
constexpr std::string_view FieldBlanks = " \t\r\v\f";

// The field without the blanks around it, and without a '+' (from_chars
// takes none) unless another sign follows it.
bool numberText(std::string_view field, std::string& text)
{
    const auto first = field.find_first_not_of(FieldBlanks);
    if (first == std::string_view::npos)
        return false;
    // A non-blank exists here, so find_last_not_of cannot fail, and the length keeps the last
    // non-blank character.
    field = field.substr(first, field.find_last_not_of(FieldBlanks) - first + 1);
    if (field.front() == '+') {
        field.remove_prefix(1);
        // "+" alone, "+-3" and "++3" are refused, while "+3" becomes "3".
        if (field.empty() || field.front() == '-' || field.front() == '+')
            return false;
    }
    text.assign(field);
    return true;
}
} // namespace

bool parseNumberField(std::string_view field, double& value)
{
    std::string text;
    if (!numberText(field, text))
        return false;
    // "2,5" reads 2.5, but "2,5,1" becomes "2.5.1", where from_chars stops short of end and the
    // field is refused.
    for (char& c : text)
        if (c == ',')
            c = '.';
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // "1e400" fails with result_out_of_range, and isfinite refuses the "nan" and "inf" that the
    // general format accepts.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parseIntegerField(std::string_view field, int64_t& value)
{
    std::string text;
    if (!numberText(field, text))
        return false;
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end)
        return false;
    value = v;
    return true;
}

std::string lineReason(const std::string& path, int line, const std::string& why)
{
    return path + ": line " + std::to_string(line) + ": " + why;
}

bool parseArchiveReal(std::string_view field, double& value)
{
    std::string text;
    // With no isfinite test, nan and the infinities pass, while out-of-range numbers still fail at
    // ec.
    if (!numberText(field, text) || text.find(',') != std::string::npos)
        return false;
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end)
        return false;
    value = v;
    return true;
}

bool parseLeadingNumber(std::string_view field, double& value)
{
    std::string text(field);
    std::replace(text.begin(), text.end(), ',', '.');
    const char* begin = text.data();
    const char* end = begin + text.size();
    // No blanks are skipped, and a '+' before '-' is kept so that "+-1" fails.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // ptr == begin means no digits were read; any text after the number is allowed.
    if (ec != std::errc() || ptr == begin || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool isExactFloat(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value;
    in >> std::noskipws >> value;
    return !in.fail() && in.eof();
}

bool parseLeadingAtof(std::string_view text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    // from_chars takes a '-' but not a '+'; "+-1" must stay no number.
    if (first != last && *first == '+' && (first + 1 == last || first[1] != '-'))
        ++first;
    double read = 0.0;
    const auto [end, error] = std::from_chars(first, last, read);
    // end still marks the matched text, and a negative exponent picks 0 over HUGE_VAL: "1e-400"
    // gives 0 and "-1e400" gives -HUGE_VAL.
    if (error == std::errc::result_out_of_range) {
        const std::string matched(first, end);
        const bool negative = *first == '-';
        const bool tiny =
            matched.find("e-") != std::string::npos || matched.find("E-") != std::string::npos;
        read = tiny ? 0.0 : HUGE_VAL;
        value = negative ? -read : read;
        return true;
    }
    if (error != std::errc())
        return false;
    value = read;
    return true;
}
