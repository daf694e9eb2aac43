// The tip file declarations as data, their record buffers and file objects.
#include "tipstore/declarations.h"

namespace vistip {
namespace {

// Views the n bytes at p as a byte span, the form in which the runtime file takes its record and
// memo buffers.
rt::ByteSpan Bytes(void* p, size_t n) {
  return {static_cast<std::byte*>(p), n};
}

// The three memo spans, in the same order as TipFileDecl lists its memos, each covering its whole
// string member.
template <class B>
std::vector<rt::ByteSpan> Memos(B& b) {
  return {Bytes(&b.HELPTIP, sizeof b.HELPTIP), Bytes(&b.SETTINGS, sizeof b.SETTINGS),
          Bytes(&b.OTHER, sizeof b.OTHER)};
}

// The three keys shared by both layouts: fields 0 = procedure, 1 = control, 2 = type.
std::vector<rt::KeyDecl> TipKeys(const std::string& prefix) {
  // Each key lists the field indexes of its parts in order. PROCEDURENAMEKEY sorts by procedure
  // then control, and CONTROLNAMEKEY the reverse. Their order here gives key numbers 0, 1 and 2,
  // as TipBuffer's constants use them.
  return {{prefix + ":PROCEDURENAMEKEY", {0, 1}},
          {prefix + ":CONTROLTYPEKEY", {2}},
          {prefix + ":CONTROLNAMEKEY", {1, 0}}};
}

}  // namespace

rt::FileDecl TipFileDecl(const char* label) {
  const std::string p = label;
  rt::FileDecl d;
  d.label = p;
  d.record_size = kTipRecordSize;
  // The offsets are TipBuffer's packed offsets. For example, LASTEDITDATE sits at 120 = 50 + 50 +
  // 20, and the three flag bytes take 124 to 126, so the record ends at kTipRecordSize, 127.
  d.fields = {{p + ":PROCEDURENAME", rt::FieldType::kString, 0, 50},
              {p + ":CONTROLNAME", rt::FieldType::kString, 50, 50},
              {p + ":CONTROLTYPE", rt::FieldType::kString, 100, 20},
              {p + ":LASTEDITDATE", rt::FieldType::kLong, 120, 4},
              {p + ":READONLY", rt::FieldType::kByte, 124, 1},
              {p + ":ARCHIVE", rt::FieldType::kByte, 125, 1},
              {p + ":TIPSTYLE", rt::FieldType::kByte, 126, 1}};
  d.keys = TipKeys(p);
  // The memo sizes match the String sizes of HELPTIP, SETTINGS and OTHER, whose spans Memos
  // supplies.
  d.memos = {{p + ":HELPTIP", 10000}, {p + ":SETTINGS", 10000}, {p + ":OTHER", 1000}};
  return d;
}

rt::FileDecl OldTipFileDecl() {
  rt::FileDecl d;
  d.label = "VTG";
  d.record_size = kOldTipRecordSize;
  // Without memos, HELPTIP and SETTINGS are fixed fields: 120 + 900 = 1020, and 1020 + 1500 =
  // 2520, which is kOldTipRecordSize.
  d.fields = {{"VTG:PROCEDURENAME", rt::FieldType::kString, 0, 50},
              {"VTG:CONTROLNAME", rt::FieldType::kString, 50, 50},
              {"VTG:CONTROLTYPE", rt::FieldType::kString, 100, 20},
              {"VTG:HELPTIP", rt::FieldType::kString, 120, 900},
              {"VTG:SETTINGS", rt::FieldType::kString, 1020, 1500}};
  d.keys = TipKeys("VTG");
  return d;
}

TipBuffer VTH;
TipBuffer LIN;
OldTipBuffer VTG;

// The name is read from name_ each time it is asked for, so a later SetFileName takes effect.
DeclaredFile::DeclaredFile(rt::FileDecl decl, rt::ByteSpan record, std::vector<rt::ByteSpan> memos)
    : rt::File(std::move(decl), record, std::move(memos),
               [this] { return std::string_view(name_); }) {}

DeclaredFile VISTIP(TipFileDecl("VTH"), Bytes(&VTH, kTipRecordSize), Memos(VTH));
DeclaredFile LINKTIP(TipFileDecl("LIN"), Bytes(&LIN, kTipRecordSize), Memos(LIN));
// There are no memo spans here, matching the empty memo list of OldTipFileDecl.
DeclaredFile VISTIPOLD(OldTipFileDecl(), Bytes(&VTG, kOldTipRecordSize), {});

int16_t StoredWidth(const rt::String<1000>& other) {
  const auto lo = static_cast<uint8_t>(other.data()[0]);
  const auto hi = static_cast<uint8_t>(other.data()[1]);
  // This reads bytes 0 and 1 whatever text OTHER holds. For example, 0x2C then 0x01 give 300, and
  // 0xFF then 0xFF give -1.
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void SetStoredWidth(rt::String<1000>& other, int16_t width) {
  const auto u = static_cast<uint16_t>(width);
  other.data()[0] = static_cast<char>(u & 0xFF);
  // Only the first two bytes change and the rest of OTHER is kept. For example, -1 is stored as
  // 0xFF 0xFF.
  other.data()[1] = static_cast<char>(u >> 8);
}

}  // namespace vistip
