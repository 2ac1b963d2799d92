/*
 * Maps the numeric type ids that PostgreSQL gives result columns onto a smaller set of kinds, and
 * turns a kind into a fixed printable name.
 */
#include "platform/db/FieldType.h"

namespace platform::db {

FieldType FieldTypeFromOid(unsigned oid) {
  // Built-in type OIDs are fixed by the server's catalogue (pg_type.dat).
  switch (oid) {
    case 16: return FieldType::Boolean;
    case 17: return FieldType::Bytes;
    case 21: return FieldType::SmallInt;
    case 23: return FieldType::Integer;
    case 20:
    // An oid is an unsigned 32-bit number, so its upper half would not fit a signed 32-bit
    // integer; it shares the 64-bit kind.
    case 26: return FieldType::LargeInt;
    case 700:
    case 701: return FieldType::Float;
    case 1700: return FieldType::Numeric;
    case 18:    // "char"
    case 19:    // name
    case 25:    // text
    case 114:   // json
    case 1042:  // char(n)
    case 1043:  // varchar
    case 2950:  // uuid
    case 3802:  // jsonb
      return FieldType::String;
    case 1082: return FieldType::Date;
    case 1083:
    case 1266: return FieldType::Time;
    case 1114:
    case 1184: return FieldType::DateTime;
    // Arrays, enums and other types without a case above end here instead of failing.
    default: return FieldType::Unknown;
  }
}

std::string_view FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Unknown: return "unknown";
    case FieldType::Boolean: return "boolean";
    case FieldType::SmallInt: return "smallint";
    case FieldType::Integer: return "integer";
    case FieldType::LargeInt: return "bigint";
    case FieldType::Float: return "float";
    case FieldType::Numeric: return "numeric";
    case FieldType::String: return "string";
    case FieldType::Date: return "date";
    case FieldType::Time: return "time";
    case FieldType::DateTime: return "timestamp";
    case FieldType::Bytes: return "bytea";
  }
  // Reached only by a value outside the enumerators; without a default in the switch, a compiler
  // can warn about a kind that has no name.
  return "unknown";
}

}  // namespace platform::db
