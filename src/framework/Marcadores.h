#pragma once
// Marker attributes of a property: only their presence counts. Pg markers count
// in PostgreSQL, My markers in MySQL, the others in both (AutoIncPG keeps its
// capital G).
namespace vx {

struct PKPg {};
struct PKMy {};
struct FKPg {};
struct FKMy {};
struct AutoIncPG {};
struct AutoIncMy {};
struct IgnorePg {};
struct IgnoreMy {};
struct CampoJoinPg {};
struct CampoJoinMy {};
struct VazioNull {};
struct DoubleZeroNull {};
struct BooleanFalseNull {};
struct FotoBytea {};
struct PfxPg {};
struct PfxMy {};

}  // namespace vx
