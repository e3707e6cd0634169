#include "fuzz/workbench_check.h"

#include <algorithm>
#include <vector>

#include "app/builtin_layout.h"
#include "app/form.h"
#include "app/workbench/byte_reader.h"
#include "app/workbench/byte_text.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/page_check.h"
#include "fuzz/page_rules.h"

namespace tobri::fuzz {

namespace {

constexpr size_t kMaxFieldText = 4096;
constexpr char kWorkbench[] = "WorkbenchPages";
// The Payments pages take the same checks. A refused press on either tab may empty the fields an
// earlier press wrote, but writes none.
constexpr char kPayments[] = "PaymentsPages";

struct WorkbenchPage {
  std::string sheet;
  std::vector<std::string> lists;
  std::vector<std::string> fields;
  std::vector<std::string> buttons;  // with a handler
};

std::vector<WorkbenchPage> WorkbenchPages() {
  const std::vector<vcl::ControlSpec>& layout = tobri::BuiltinLayout();
  vcl::MemoryDialogs dialogs;
  vcl::MemoryForm form{layout};
  const TForm1 form1(form.Controls(), dialogs);
  std::vector<WorkbenchPage> pages;
  for (const vcl::ControlSpec& tab : layout) {
    if (tab.kind != vcl::ControlKind::kTab) continue;
    if (tab.parent != kWorkbench && tab.parent != kPayments) continue;
    WorkbenchPage& page = pages.emplace_back();
    page.sheet = tab.name;
    for (const vcl::ControlSpec& spec : layout) {
      if (SheetOf(spec.name, layout) != tab.name) continue;
      if (spec.kind == vcl::ControlKind::kCombo) page.lists.push_back(spec.name);
      if (vcl::IsField(spec.kind)) page.fields.push_back(spec.name);
      if (vcl::IsButton(spec.kind) && form1.HasHandler(spec.name))
        page.buttons.push_back(spec.name);
    }
  }
  return pages;
}

// A field text: mostly hex of a length a key or block may have, sometimes any bytes.
std::string FieldText(FuzzInput& in) {
  const uint8_t kind = in.Byte();
  if (kind % 4 == 0) return in.Text(kMaxFieldText);
  static const size_t kLengths[] = {0, 1, 5, 8, 15, 16, 17, 24, 32, 33, 100};
  const size_t length = kind % 4 == 1 ? kLengths[in.Choice(std::size(kLengths))] : in.Choice(256);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = in.Byte();
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

class Session {
 public:
  explicit Session(const std::string& sheet) : sheet_(sheet) {}

  vcl::TComboBox& List(const std::string& name) {
    return form_.Controls().Get<vcl::TComboBox>(name);
  }
  std::string Text(const std::string& name) {
    return form_.Controls().Get<vcl::TControl>(name).Text();
  }
  void Type(const std::string& name, const std::string& text) { form_.Type(name, text); }

  // Clicks and judges the click; fills `message` with the one message shown, if any.
  std::string Click(const std::string& control, std::string* message = nullptr) {
    const FormState before = Capture(form_.Controls(), &form_);
    dialogs_.Clear();
    form1_.Click(control);
    const FormState after = Capture(form_.Controls(), &form_);
    const std::string click = "click " + control + ": ";
    const auto& messages = dialogs_.Messages();
    if (messages.size() > 1) return click + std::to_string(messages.size()) + " messages";
    // A refusal is an error; a note beside a result (bad padding) is information.
    if (!messages.empty() && messages[0].kind != vcl::RecordedMessage::kError &&
        messages[0].kind != vcl::RecordedMessage::kInformation)
      return click + "a message neither a refusal nor a note: " + messages[0].text;
    const std::string shown = messages.empty() ? "" : messages[0].text;
    if (message != nullptr) *message = shown;
    const bool bad_padding = shown.rfind("The padding is not valid", 0) == 0;
    const bool chose = dynamic_cast<vcl::TComboBox*>(form_.Controls().Find(control)) != nullptr;
    const auto& all = form_.Controls().All();
    for (size_t i = 0; i < all.size(); ++i) {
      if (before[i].text == after[i].text && before[i].writes == after[i].writes) continue;
      const std::string& name = all[i]->Name();
      if (SheetOf(name, tobri::BuiltinLayout()) != sheet_)
        return click + "another page's control changed: " + name;
      const bool list = dynamic_cast<const vcl::TComboBox*>(all[i].get()) != nullptr;
      // Decrypted blocks with bad padding stay on show, with what produced them.
      const bool kept =
          bad_padding && (name == "moderesult" || name == "modevariant" || name == "modecounts");
      // A choice shows the inputs anew, as typing does, whatever it has to say about them.
      const bool live = chose && (name == "modevariant" || name == "modecounts");
      const bool cleared = after[i].text.empty();
      if (!shown.empty() && !kept && !live && !(list && name == control) && !cleared)
        return click + "a field written after the message \"" + shown + "\": " + name;
    }
    return "";
  }

 private:
  std::string sheet_;
  vcl::MemoryDialogs dialogs_;
  vcl::MemoryForm form_{tobri::BuiltinLayout()};
  TForm1 form1_{form_.Controls(), dialogs_};
};

std::string Hex(const std::vector<uint8_t>& bytes) {
  return WriteBytesAs(ByteFormat::kHex, bytes).text;
}

// Encrypted, then decrypted with the result as data: the data again, zeros padding kept.
std::string CheckModesRoundTrip(Session& s) {
  const std::string data_format = s.List("modedataformat").Text();
  const std::string result_format = s.List("moderesultformat").Text();
  // Text reads CR LF as LF, so a ciphertext shown as text need not read back as the same bytes.
  if (result_format == "text") return "";
  const ReadBytes plain = ReadBytesAs(ByteFormatNamed(data_format), s.Text("modedata"), "Data");
  s.List("modedataformat").SetText(result_format);
  s.List("moderesultformat").SetText("hex");
  s.Type("modedata", s.Text("moderesult"));
  std::string message;
  if (std::string failure = s.Click("ButtonModeDecrypt", &message); !failure.empty())
    return failure;
  if (!message.empty()) return "decrypting what was encrypted: " + message;
  std::string back = s.Text("moderesult");
  const std::string expected = Hex(plain.bytes);
  if (s.List("modepadding").Text() == "zeros" && back.size() >= expected.size() &&
      back.find_first_not_of('0', expected.size()) == std::string::npos)
    back.resize(expected.size());
  if (back != expected) return "decrypt(encrypt(" + expected + ")) gave " + back;
  return "";
}

// The fewest bytes that hold a number, as decimal conversion writes them back.
std::vector<uint8_t> AsNumber(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return bytes;
  const auto first = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; });
  bytes.erase(bytes.begin(), first == bytes.end() ? bytes.end() - 1 : first);
  return bytes;
}

// Converted, swapped and converted again: the same bytes (or number) as the data.
std::string CheckConvertRoundTrip(Session& s) {
  const std::string from = s.List("convertfrom").Text(), to = s.List("convertto").Text();
  if (to == "text" || from == "decimal") return "";
  const ReadBytes data = ReadBytesAs(ByteFormatNamed(from), s.Text("convertdata"), "Data");
  if (std::string failure = s.Click("ButtonConvSwap"); !failure.empty()) return failure;
  std::string message;
  if (std::string failure = s.Click("ButtonConvert", &message); !failure.empty()) return failure;
  if (!message.empty()) return "converting back: " + message;
  const ReadBytes back = ReadBytesAs(ByteFormatNamed(from), s.Text("convertresult"), "Result");
  const bool number = to == "decimal";
  const std::string expected = Hex(number ? AsNumber(data.bytes) : data.bytes);
  if (Hex(back.bytes) != expected)
    return "converting " + from + " to " + to + " and back: " + expected + " became " +
           Hex(back.bytes);
  return "";
}

// A field's text read in pieces cut where the input says: the bytes and the message of the whole.
std::string CheckReadInPieces(FuzzInput& in, const std::string& text) {
  const ByteFormat format = static_cast<ByteFormat>(in.Choice(3));
  const ReadBytes whole = ReadBytesAs(format, text, "Data");
  ByteReader reader(format, "Data");
  std::vector<uint8_t> bytes;
  auto keep = [&bytes](std::span<const uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
  };
  for (size_t from = 0; from < text.size();) {
    const size_t length = 1 + in.Choice(std::min<size_t>(text.size() - from, 64));
    keep(reader.Feed(std::string_view(text).substr(from, length)));
    from += length;
  }
  keep(reader.Finish());
  if (reader.error() != whole.error)
    return "read in pieces: \"" + reader.error() + "\", whole: \"" + whole.error + "\"";
  if (whole.ok() && bytes != whole.bytes)
    return "read in pieces: " + Hex(bytes) + ", whole: " + Hex(whole.bytes);
  return "";
}

}  // namespace

std::string CheckWorkbenchInput(const uint8_t* data, size_t size) {
  static const std::vector<WorkbenchPage> pages = WorkbenchPages();
  if (pages.empty()) return "the Workbench has no page";
  FuzzInput in(data, size);
  const WorkbenchPage& page = pages[in.Choice(pages.size())];
  if (page.buttons.empty()) return "";
  Session s(page.sheet);
  for (const std::string& list : page.lists) {
    vcl::TComboBox& combo = s.List(list);
    combo.SetItemIndex(static_cast<int>(in.Choice(combo.Items().size())));
    if (std::string failure = s.Click(list); !failure.empty()) return failure;
  }
  for (const std::string& field : page.fields) s.Type(field, FieldText(in));
  if (!page.fields.empty()) {
    const std::string text = s.Text(page.fields[in.Choice(page.fields.size())]);
    if (std::string failure = CheckReadInPieces(in, text); !failure.empty()) return failure;
  }
  const std::string& button = page.buttons[in.Choice(page.buttons.size())];
  std::string message;
  if (std::string failure = s.Click(button, &message); !failure.empty()) return failure;
  if (!message.empty()) return "";
  if (button == "ButtonModeEncrypt") return CheckModesRoundTrip(s);
  if (button == "ButtonConvert") return CheckConvertRoundTrip(s);
  return "";
}

}  // namespace tobri::fuzz
