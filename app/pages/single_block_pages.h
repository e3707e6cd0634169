// The "IDEA", "AES", "Cast129" and "DES" pages: one block under one key, each page nothing but
// its table of blanks for the block-tab flow.
#pragma once

#include "app/handler_table.h"
#include "app/hextext/block_tab.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

struct SingleBlockBlanks {
  const char* encrypt_button;  // its click runs the flow with kEncrypt
  const char* decrypt_button;  // and this one with kDecrypt
  const char* data;
  int data_digits;
  const char* data_message;
  const char* key;
  int key_digits;
  const char* key_message;
  int group_width;
  ElementLayout layout;
  void (*engine)(BlockElements& elements, CipherDirection direction);
  const char* result;
};

extern const SingleBlockBlanks kIdeaBlanks;
extern const SingleBlockBlanks kAesBlanks;
extern const SingleBlockBlanks kCast128Blanks;
extern const SingleBlockBlanks kDesBlanks;

PageDescription IdeaPageDescription();
PageDescription AesPageDescription();
PageDescription Cast128PageDescription();
PageDescription DesPageDescription();

class SingleBlockPage {
 public:
  SingleBlockPage(const SingleBlockBlanks& blanks, const vcl::ControlSet& controls,
                  vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

 private:
  void Run(CipherDirection direction);

  const SingleBlockBlanks& blanks_;
  BlockTab tab_;
  vcl::TDialogs& dialogs_;
};

extern const PageEntry kIdeaPage;
extern const PageEntry kAesPage;
extern const PageEntry kCast128Page;
extern const PageEntry kDesPage;

}  // namespace tobri
