#pragma once
// Small text routines used wherever values become text or text becomes values:
// SQL text escaping and cutting, case-insensitive last position, the date text
// of JSON, the gzip+Base64 text form, and UTF-8 aware lower-casing.
#include <string>
#include <string_view>

namespace vx {

// Lower case of the whole text: ASCII, Latin-1 and Latin Extended-A letters.
std::string LowerCase(std::string_view s);
// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view s);
std::string Trim(std::string_view s);

// Replaces each "'" by a blank, then doubles each backslash. Kept for texts the
// program prints; values reach the database as bound parameters instead.
std::string EscapeSqlText(const std::string& s);
// The first n characters of s (all of s when shorter, "" when n <= 0).
std::string TruncateText(const std::string& s, int n);
// 1-based character position of the last occurrence of sub in s, A-Z compared
// without case; overlapping hits count; 0 when absent or sub is empty.
int LastPosText(const std::string& sub, const std::string& s);
// "" for 0; the date ("yyyy-mm-dd" with isoDate, else the regional short date),
// then " hh:nn:ss" unless the time part is 0. Milliseconds are not written.
std::string DateTimeToText(double value, bool isoDate);
void AppendDateTimeText(std::string& out, double value, bool isoDate);
// Reads "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd", "dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy"
// by character positions (separators not examined); 0 when none fits.
double TextToDateTime(std::string_view text);
// UTF-8 text -> gzip (level 9) -> Base64 without line breaks.
std::string TextToGzipBase64(const std::string& text);
// The inverse; the input unchanged when any step fails (plain text passes through).
std::string GzipBase64ToText(const std::string& text);

}  // namespace vx
