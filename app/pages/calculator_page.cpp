#include "app/pages/calculator_page.h"

#include <cassert>
#include <cstdint>
#include <iterator>
#include <utility>

#include "app/hextext/hextext.h"
#include "platform/sysutils.h"

namespace tobri {

namespace {

// The operations in the order of their radio buttons, RadioButton13 first.
enum class Operation {
  kAdd,  // C = A + B
  kSubtract,
  kMultiply,
  kQuotient,
  kRemainder,
  kAddModulo,  // D = A + B mod C
  kSubtractModulo,
  kMultiplyModulo,
  kQuotientModulo,
  kPowerModulo,
  kInverse,  // C = Reverse A mod B
  kGcd,      // C = MCD ( A , B)
};

// The page's controls in the layout.
constexpr char kA[] = "Memo12", kB[] = "Memo13", kC[] = "Memo14", kD[] = "Memo15",
               kCalculate[] = "BitBtn1";

// Each operation's radio button and its word on the command line, in the order of Operation.
struct OperationControl {
  const char* radio;
  const char* word;
};
// clang-format off
constexpr OperationControl kOperationControls[] = {
    {"RadioButton13", "add"},    {"RadioButton14", "sub"},    {"RadioButton15", "mul"},
    {"RadioButton16", "div"},    {"RadioButton17", "mod"},    {"RadioButton18", "addmod"},
    {"RadioButton19", "submod"}, {"RadioButton20", "mulmod"}, {"RadioButton21", "divmod"},
    {"RadioButton22", "powmod"}, {"RadioButton23", "inverse"}, {"RadioButton24", "gcd"},
};
// clang-format on
static_assert(std::size(kOperationControls) == size_t{CalculatorPage::kRadioCount} + 1);

// The D operations: C is their modulus, D their result field.
bool IsModular(Operation operation) {
  return operation >= Operation::kAddModulo && operation <= Operation::kPowerModulo;
}

constexpr size_t kMaxDigits = 1024;  // 128 words

// What an operation leaves for its result field.
enum class Answer {
  kNumber,      // the result, formatted
  kEmpty,       // the empty text: a zero divisor, or a zero in the modular power
  kUntouched,   // nothing at all: the inverse or gcd of zero
  kNotSmaller,  // the inverse and the gcd want A < B
  kNoInverse,   // gcd(A, B) is not 1
};

bool IsZero(const MultiWord& x) {
  return MwLength(x) == 0;
}
bool IsOne(const MultiWord& x) {
  return MwLength(x) == 1 && x[0] == 1;
}

// result = t mod c; a zero modulus gives 0.
Answer Reduce(const MultiWord& t, const MultiWord& c, MultiWord& result) {
  if (IsZero(c))
    MwClear(result);
  else
    MwRemainder(t, c, result);
  return Answer::kNumber;
}

// result = (a - b) mod c, a number in 0 ... c-1 also when b > a: then it is c - ((b - a) mod c),
// or 0 when c divides b - a. (MwSubtract alone would give a hex-width complement, which is not
// congruent to a - b.)
Answer SubtractModulo(const MultiWord& a, const MultiWord& b, const MultiWord& c,
                      MultiWord& result) {
  const bool negative = MwCompare(a, b) == MwSmaller;
  MultiWord difference;
  if (negative)
    MwSubtract(b, a, difference);
  else
    MwSubtract(a, b, difference);
  if (!negative || IsZero(c)) return Reduce(difference, c, result);
  MultiWord r;
  MwRemainder(difference, c, r);
  if (IsZero(r))
    MwClear(result);
  else
    MwSubtract(c, r, result);
  return Answer::kNumber;
}

Answer Inverse(const MultiWord& a, const MultiWord& b, MultiWord& result) {
  if (MwCompare(a, b) != MwSmaller) return Answer::kNotSmaller;
  if (IsZero(a)) return Answer::kUntouched;
  MultiWord g;
  MwGcd(a, b, g);
  if (!IsOne(g)) return Answer::kNoInverse;
  MwModInverse(a, b, result);
  return Answer::kNumber;
}

Answer Gcd(const MultiWord& a, const MultiWord& b, MultiWord& result) {
  if (MwCompare(a, b) != MwSmaller) return Answer::kNotSmaller;
  if (IsZero(a)) return Answer::kUntouched;
  MwGcd(a, b, result);
  return Answer::kNumber;
}

// Every divisor and modulus is tested for zero here, before the library sees it.
Answer Compute(Operation operation, const MultiWord& a, const MultiWord& b, const MultiWord& c,
               MultiWord& result) {
  MultiWord t;
  switch (operation) {
    case Operation::kAdd:
      MwAdd(a, b, result);
      return Answer::kNumber;
    case Operation::kSubtract:
      MwSubtract(a, b, result);
      return Answer::kNumber;
    case Operation::kMultiply:
      MwMultiply(a, b, result);
      return Answer::kNumber;
    case Operation::kQuotient:
      if (IsZero(b)) return Answer::kEmpty;
      MwQuotient(a, b, result);
      return Answer::kNumber;
    case Operation::kRemainder:
      return Reduce(a, b, result);
    case Operation::kAddModulo:
      MwAdd(a, b, t);
      return Reduce(t, c, result);
    case Operation::kSubtractModulo:
      return SubtractModulo(a, b, c, result);
    case Operation::kMultiplyModulo:
      MwMultiply(a, b, t);
      return Reduce(t, c, result);
    case Operation::kQuotientModulo:
      if (IsZero(b)) return Answer::kEmpty;
      MwQuotient(a, b, t);
      return Reduce(t, c, result);
    case Operation::kPowerModulo:
      if (IsZero(a) || IsZero(b) || IsZero(c)) return Answer::kEmpty;
      MwModPower(result, a, b, c);
      return Answer::kNumber;
    case Operation::kInverse:
      return Inverse(a, b, result);
    case Operation::kGcd:
      break;
  }
  return Gcd(a, b, result);
}

CalculatorPage::OperationRadios FindOperationRadios(const vcl::ControlSet& controls) {
  CalculatorPage::OperationRadios radios{};
  for (int i = 0; i < CalculatorPage::kRadioCount; ++i)
    radios[static_cast<size_t>(i)] = &controls.Get<vcl::TRadioButton>(kOperationControls[i].radio);
  return radios;
}

Operation ChosenOperation(const CalculatorPage::OperationRadios& radios) {
  for (size_t i = 0; i < radios.size(); ++i)
    if (radios[i]->Checked()) return static_cast<Operation>(i);
  return Operation::kGcd;
}

}  // namespace

void HexToMultiWord(const std::string& digits, MultiWord& number) {
  assert(digits.size() <= 8 * static_cast<size_t>(MultiWordCapacity));
  std::string padded((8 - digits.size() % 8) % 8, '0');
  padded += digits;
  MwClear(number);
  const size_t length = padded.size();
  for (size_t k = 0; 8 * k < length; ++k) number[k] = HexGroupValue(padded, length - 8 - 8 * k, 8);
}

std::string MultiWordToHex(const MultiWord& number) {
  const int length = MwLength(number);
  if (length == 0) return "00";
  std::string text;
  text.reserve(8 * static_cast<size_t>(length));
  for (int i = length - 1; i >= 0; --i) text += vcl::IntToHex(number[i], 8);
  text.erase(0, text.find_first_not_of('0'));  // the top word is not zero: at most 7 go
  return text;
}

// The field texts after cleaning, as read back from the fields; c only for a D operation.
struct CalculatorPage::Operands {
  std::string a, b, c;
};

CalculatorPage::CalculatorPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : a_(controls.Get<vcl::TMemo>(kA)),
      b_(controls.Get<vcl::TMemo>(kB)),
      c_(controls.Get<vcl::TMemo>(kC)),
      d_(controls.Get<vcl::TMemo>(kD)),
      operations_(FindOperationRadios(controls)),
      dialogs_(dialogs) {}

void CalculatorPage::Register(HandlerTable& handlers) {
  handlers.Add(kCalculate, [this] { BitBtn1Click(); });
}

PageDescription CalculatorPageDescription() {
  PageDescription page{
      "calc",
      "Tobri Papa: unsigned integers of up to 1024 hex digits; C = A op B, or D = A op B mod C",
      "TabSheet13",
      {},
      {{"a", kA, "A, up to 1024 hex digits"},
       {"b", kB, "B, up to 1024 hex digits"},
       {"c", kC, "C, the modulus of addmod ... powmod, up to 1024 hex digits"}},
      {},
      {kA, kB, kC, {kD, "result"}}};
  for (size_t i = 0; i < std::size(kOperationControls); ++i) {
    const OperationControl& operation = kOperationControls[i];
    page.actions.push_back({operation.word,
                            {operation.radio, kCalculate},
                            IsModular(static_cast<Operation>(i)) ? kD : kC});
  }
  return page;
}

bool CalculatorPage::ReadOperands(bool modular, Operands& operands) {
  // Emptiness as typed: a field of blanks passes here and fails after cleaning.
  const std::string a_typed = a_.Text(), b_typed = b_.Text();
  if (a_typed.empty() || b_typed.empty()) {
    dialogs_.ShowMessage("Erro Data A/B");
    return false;
  }
  std::string c_typed;
  if (modular) {
    c_typed = c_.Text();
    if (c_typed.empty()) {
      dialogs_.ShowMessage("Error Data C");
      return false;
    }
  }

  // Cleaned text goes back into the fields, case kept, before any further check.
  a_.SetText(KeepHexDigits(a_typed));
  b_.SetText(KeepHexDigits(b_typed));
  if (modular) c_.SetText(KeepHexDigits(c_typed));
  operands.a = a_.Text();
  operands.b = b_.Text();
  if (operands.a.empty() || operands.b.empty()) {
    dialogs_.ShowMessage("Error Data A/B");
    return false;
  }
  if (modular) {
    operands.c = c_.Text();
    if (operands.c.empty()) {
      dialogs_.ShowMessage("Error Data C");
      return false;
    }
  }

  // The limit is spoken in bytes of two digits. C is empty here unless it is the modulus.
  const std::pair<const std::string*, const char*> limits[] = {
      {&operands.a, "Valor Maximo A  "},
      {&operands.b, "Valor Maximo B  "},
      {&operands.c, "Valor Maximo C  "},
  };
  for (const auto& [text, message] : limits) {
    if (text->size() > kMaxDigits) {
      dialogs_.ShowMessage(message + vcl::IntToStr(static_cast<int64_t>(kMaxDigits / 2)) +
                           " Bytes");
      return false;
    }
  }
  return true;
}

void CalculatorPage::BitBtn1Click() {
  const Operation operation = ChosenOperation(operations_);
  const bool modular = IsModular(operation);
  Operands texts;
  if (!ReadOperands(modular, texts)) return;

  MultiWord a{}, b{}, c{}, result{};
  HexToMultiWord(texts.a, a);
  HexToMultiWord(texts.b, b);
  if (modular) HexToMultiWord(texts.c, c);

  vcl::TMemo& field = modular ? d_ : c_;
  switch (Compute(operation, a, b, c, result)) {
    case Answer::kNumber:
      field.SetText(MultiWordToHex(result));
      break;
    case Answer::kEmpty:
      field.SetText("");
      break;
    case Answer::kUntouched:
      break;
    case Answer::kNotSmaller:
      dialogs_.ShowMessage("Error ");
      break;
    case Answer::kNoInverse:
      dialogs_.ShowMessage("There is no inverse of A modulo B");
      break;
  }
}

const PageEntry kCalculatorPage = {CalculatorPageDescription, BuildPage<CalculatorPage>};

}  // namespace tobri
