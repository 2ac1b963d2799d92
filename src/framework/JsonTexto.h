#pragma once
// Value-to-text rules shared by the JSON document printer and the object writer.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/TVariant.h"

namespace vx {

// The text as a JSON string literal: quote, backslash and control characters
// escaped (\b \t \n \f \r, others as \u00XX), everything else unchanged.
std::string StringToJson(std::string_view AText);
void AppendStringToJson(std::string& out, std::string_view AText);
// Value text of a variant: a document's JSON, null, a date text in quotes (null
// for 0), true/false, integers, numbers (see NumeroJson), strings quoted; empty
// text for an empty variant.
std::string ValueToJson(const TVariant& AValue);
void AppendValueToJson(std::string& out, const TVariant& AValue);
// A floating value as JSON number text (general format, "."): 15 significant
// digits when they read back as the same double, else 16 or 17, which do; null for
// NaN and the infinities, which JSON cannot write.
std::string NumeroJson(double v);
void AppendNumeroJson(std::string& out, double v);
void AppendInteiroJson(std::string& out, int64_t v);
// A day count as a JSON string: the ISO date text of DateTimeToText in quotes ("" for 0).
void AppendDataJson(std::string& out, double v);

}  // namespace vx
