#pragma once
// One column of a dataset: what it is (name, server type, size), how forms show
// it (display label, visible, width, read-only, currency) and access to its
// value in the current row. Fields are created when the dataset opens; what a
// module declared about a field (see DataSet::DeclareField) is applied again at
// every open, so a reopen keeps the labels and widths the forms rely on.
//
// Texts are those of a pt-BR desktop: dates "dd/mm/yyyy", date-times
// "dd/mm/yyyy hh:mm:ss", decimals with ",", Booleans "True"/"False" whatever the
// machine's locale (stored reports and the audit trail read these texts).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

namespace platform::dataset {

class DataSet;

class DataField {
 public:
  DataField(DataSet& owner, int index, std::string name, db::FieldType type, unsigned typeOid, int size);

  [[nodiscard]] DataSet& dataSet() const { return *owner_; }
  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] db::FieldType type() const { return type_; }
  [[nodiscard]] unsigned typeOid() const { return typeOid_; }
  // Declared character size of a text column (varchar(n), char(n)); 0 when unbounded.
  [[nodiscard]] int size() const { return size_; }
  // The field class name of the desktop platform the stored reports were made
  // with ("TStringField", "TMemoField", "TIntegerField", ...). Filters, reports
  // and the audit trail choose by it, so it is fixed per column type.
  [[nodiscard]] std::string ClassName() const;

  [[nodiscard]] const std::string& displayLabel() const { return label_.empty() ? name_ : label_; }
  void setDisplayLabel(std::string label) { label_ = std::move(label); }
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool on) { visible_ = on; }
  // Display width in characters; 0 lets the view choose.
  [[nodiscard]] int displayWidth() const { return width_; }
  void setDisplayWidth(int width) { width_ = width; }
  [[nodiscard]] bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  [[nodiscard]] bool currency() const { return currency_; }
  void setCurrency(bool on) { currency_ = on; }
  [[nodiscard]] bool required() const { return required_; }
  void setRequired(bool on) { required_ = on; }
  // How a Boolean displays ("Sim" / "Não"); by default "True" / "False".
  void setBooleanTexts(std::string yes, std::string no) {
    trueText_ = std::move(yes);
    falseText_ = std::move(no);
  }

  // The value in the current row (the edit buffer while editing or inserting).
  [[nodiscard]] const db::Value& Value() const;
  // The value the row had when it was read (or last applied); the current value
  // for a row inserted since.
  [[nodiscard]] const db::Value& OldValue() const;
  [[nodiscard]] bool IsNull() const { return Value().IsNull(); }
  // Assigns in the edit buffer; the dataset must be editing or inserting.
  void SetValue(db::Value value);
  void Clear() { SetValue(db::Value()); }
  // Reads a typed text the way a user writes it (pt-BR dates and decimals);
  // an empty text is null. A currency field takes the amount it shows, to the
  // cent (vx::NumeroTexto::Centavos). Throws DataSetError when the text does
  // not read.
  void SetText(std::string_view text);

  // The value as text ("" for null).
  [[nodiscard]] std::string AsString() const { return TextOf(Value(), false); }
  // As AsString, with currency fields as "R$ 1.234,50" and Booleans in their display texts.
  [[nodiscard]] std::string DisplayText() const { return TextOf(Value(), true); }
  // 0 for null, 0 or 1 for a Boolean; a number only when it is whole and
  // within 64 bits, a text only when it writes such a number in digits,
  // maybe with a zero fraction ("2.00" of a numeric column is 2). Throws
  // DataSetError naming the field for anything else ("1.5", "1e3", "inf",
  // NaN, 1e300).
  [[nodiscard]] std::int64_t AsInteger() const;
  // Throws DataSetError naming the field when the value is no number.
  [[nodiscard]] double AsFloat() const;
  [[nodiscard]] bool AsBoolean() const;

  // The text of any value of this field, as AsString / DisplayText give it.
  [[nodiscard]] std::string TextOf(const db::Value& value, bool display) const;

 private:
  DataSet* owner_;
  int index_;
  std::string name_;
  db::FieldType type_;
  unsigned typeOid_;
  int size_;
  std::string label_;
  bool visible_ = true;
  int width_ = 0;
  bool readOnly_ = false;
  bool currency_ = false;
  bool required_ = false;
  std::string trueText_, falseText_;
};

}  // namespace platform::dataset
