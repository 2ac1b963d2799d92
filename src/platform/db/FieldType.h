#pragma once
// The kinds of result columns the data-access code tells apart; the exact
// server type stays available as its OID.
#include <string_view>

namespace platform::db {

enum class FieldType {
  Unknown,   // any other server type; read it as text
  Boolean,
  SmallInt,  // int2
  Integer,   // int4
  LargeInt,  // int8, oid
  Float,     // float4, float8
  Numeric,   // numeric: exact, read as text or double
  String,    // text, varchar, char, name, uuid, json
  Date,
  Time,      // time, time with time zone (the zone is dropped)
  DateTime,  // timestamp, timestamp with time zone (session zone)
  Bytes      // bytea
};

[[nodiscard]] FieldType FieldTypeFromOid(unsigned oid);
[[nodiscard]] std::string_view FieldTypeName(FieldType type);

}  // namespace platform::db
