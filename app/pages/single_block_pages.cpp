#include "app/pages/single_block_pages.h"

#include "ciphers/aes.h"
#include "ciphers/cast128.h"
#include "ciphers/des.h"
#include "ciphers/idea.h"

namespace tobri {

namespace {

// Each adapter copies the flow's elements into its engine's own types and the output back.

void IdeaEngine(BlockElements& e, CipherDirection direction) {
  uint16_t block[IdeaBlockWords];
  uint16_t key[IdeaKeyWords];
  for (int i = 0; i < IdeaBlockWords; ++i) block[i] = static_cast<uint16_t>(e.field[0][i]);
  for (int i = 0; i < IdeaKeyWords; ++i) key[i] = static_cast<uint16_t>(e.field[1][i]);
  IdeaCryptBlock(block, key, direction);
  for (int i = 0; i < IdeaBlockWords; ++i) e.field[0][i] = block[i];
}

// The flow has already placed the bytes column by column, as the engine's matrices want them.
void AesEngine(BlockElements& e, CipherDirection direction) {
  int32_t block[AesMatrixElements];
  int32_t key[AesMatrixElements];
  for (int i = 0; i < AesMatrixElements; ++i) {
    block[i] = static_cast<int32_t>(e.field[0][i]);
    key[i] = static_cast<int32_t>(e.field[1][i]);
  }
  AesCryptBlock(block, key, direction);
  for (int i = 0; i < AesMatrixElements; ++i) e.field[0][i] = static_cast<uint32_t>(block[i]);
}

void CastEngine(BlockElements& e, CipherDirection direction) {
  uint8_t block[CastBlockBytes];
  uint8_t key[CastKeyBytes];
  for (int i = 0; i < CastBlockBytes; ++i) block[i] = static_cast<uint8_t>(e.field[0][i]);
  for (int i = 0; i < CastKeyBytes; ++i) key[i] = static_cast<uint8_t>(e.field[1][i]);
  CastCryptBlock(block, key, direction);
  for (int i = 0; i < CastBlockBytes; ++i) e.field[0][i] = block[i];
}

void DesEngine(BlockElements& e, CipherDirection direction) {
  uint32_t block[2] = {e.field[0][0], e.field[0][1]};
  const uint32_t key[2] = {e.field[1][0], e.field[1][1]};
  DesCryptBlock(block, key, direction);
  e.field[0][0] = block[0];
  e.field[0][1] = block[1];
}

}  // namespace

// clang-format off
//                                      Encrypt    Decrypt    data        digits message
//                                      key        digits     message     w  layout  engine  result
const SingleBlockBlanks kIdeaBlanks =  {"Button3", "Button5", "dataidea", 16, "DATA IDEA 8 Bytes!!!",
                                        "keyidea", 32, "KEY IDEA 16 Bytes!!!",
                                        4, ElementLayout::kInOrder, IdeaEngine, "Edit1"};
const SingleBlockBlanks kAesBlanks =   {"Button4", "Button7", "dataaes", 32, "DATA AES 16 Bytes!!!",
                                        "keyaes", 32, "KEY AES 16 Bytes!!!",
                                        2, ElementLayout::kColumnsOf4, AesEngine, "resultaes"};
const SingleBlockBlanks kCast128Blanks = {"Encrypt", "Button6", "casdata", 16, "DATA 8 Bytes!!!",
                                        "caskey", 32, "KEY 16 Bytes!!!",
                                        2, ElementLayout::kInOrder, CastEngine, "resultdata"};
const SingleBlockBlanks kDesBlanks =   {"Button8", "Button9", "datades", 16, "DATA 8 Bytes!!!",
                                        "keydes", 16, "KEY 8 Bytes!!!",
                                        8, ElementLayout::kInOrder, DesEngine, "resultdes"};
// clang-format on

namespace {

// Encrypt and Decrypt, the data and the key into the result; the names come from the blanks.
PageDescription Describe(const SingleBlockBlanks& blanks, const char* command, const char* help,
                         const char* tab, const char* data_help, const char* key_help) {
  return {command,
          help,
          tab,
          {{"encrypt", {blanks.encrypt_button}, blanks.result},
           {"decrypt", {blanks.decrypt_button}, blanks.result}},
          {{"data", blanks.data, data_help}, {"key", blanks.key, key_help, kSecret}},
          {},
          {blanks.data, blanks.key, {blanks.result, "result"}}};
}

}  // namespace

PageDescription IdeaPageDescription() {
  return Describe(kIdeaBlanks, "idea", "IDEA: one 8-byte block under a 16-byte key", "TabSheet5",
                  "the block, 16 hex digits", "the key, 32 hex digits");
}
PageDescription AesPageDescription() {
  return Describe(kAesBlanks, "aes", "AES-128: one 16-byte block under a 16-byte key", "TabSheet6",
                  "the block, 32 hex digits", "the key, 32 hex digits");
}
PageDescription Cast128PageDescription() {
  return Describe(kCast128Blanks, "cast128",
                  "Cast129: one 8-byte block under a 16-byte key with CAST-128", "TabSheet2",
                  "the block, 16 hex digits", "the key, 32 hex digits");
}
PageDescription DesPageDescription() {
  return Describe(kDesBlanks, "des", "DES: one 8-byte block under an 8-byte key", "TabSheet7",
                  "the block, 16 hex digits", "the key, 16 hex digits");
}

SingleBlockPage::SingleBlockPage(const SingleBlockBlanks& blanks, const vcl::ControlSet& controls,
                                 vcl::TDialogs& dialogs)
    : blanks_(blanks),
      tab_{{{&controls.Get<vcl::TEdit>(blanks.data), blanks.data_digits, blanks.data_message},
            {&controls.Get<vcl::TEdit>(blanks.key), blanks.key_digits, blanks.key_message}},
           2,
           blanks.group_width,
           blanks.layout,
           blanks.engine,
           &controls.Get<vcl::TEdit>(blanks.result)},
      dialogs_(dialogs) {}

void SingleBlockPage::Register(HandlerTable& handlers) {
  handlers.Add(blanks_.encrypt_button, [this] { Run(kEncrypt); });
  handlers.Add(blanks_.decrypt_button, [this] { Run(kDecrypt); });
}

void SingleBlockPage::Run(CipherDirection direction) {
  RunBlockTab(tab_, direction, dialogs_);
}

namespace {

template <const SingleBlockBlanks& blanks>
std::shared_ptr<void> BuildSingleBlockPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs,
                                           HandlerTable& handlers) {
  auto page = std::make_shared<SingleBlockPage>(blanks, controls, dialogs);
  page->Register(handlers);
  return page;
}

}  // namespace

const PageEntry kIdeaPage = {IdeaPageDescription, BuildSingleBlockPage<kIdeaBlanks>};
const PageEntry kAesPage = {AesPageDescription, BuildSingleBlockPage<kAesBlanks>};
const PageEntry kCast128Page = {Cast128PageDescription, BuildSingleBlockPage<kCast128Blanks>};
const PageEntry kDesPage = {DesPageDescription, BuildSingleBlockPage<kDesBlanks>};

}  // namespace tobri
