#include "game/screens/PaypelWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

void PaypelWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    gaWallet = FindPart("gaWallet");
    canWithDraw = FindPart("canWithDraw");
    cannotWithDraw = FindPart("cannotWithDraw");
    txtNextCash = FindPart<ph::Text>("txtNextCash");
    gaYen = FindPart("gaYen");
    gaYenPart = FindPart("gaYenPart");
    txtYen = FindPart<ph::Text>("txtYen");
    gaWon = FindPart("gaWon");
    gaWonPart = FindPart("gaWonPart");
    txtWon = FindPart<ph::Text>("txtWon");
    gaDollar = FindPart("gaDollar");
    gaDollarPart = FindPart("gaDollarPart");
    txtDollar = FindPart<ph::Text>("txtDollar");
    gaRouble = FindPart("gaRouble");
    gaRoublePart = FindPart("gaRoublePart");
    txtRouble = FindPart<ph::Text>("txtRouble");
    gaCashAndStrengt = FindPart("gaCashAndStrengt");
    gaChoice = FindPart("gaChoice");
    toggleKakao = FindPart<ph::Toggle>("toggleKakao");
    toggleNaver = FindPart<ph::Toggle>("toggleNaver");
    btnCloseChoice = FindPart<ph::Button>("btnCloseChoice");
    gaPaypal = FindPart("gaPaypal");
    accountInput1 = FindPart<ph::InputField>("accountInput1");
    emailInput1 = FindPart<ph::InputField>("emailInput1");
    btnOk1 = FindPart<ph::Button>("btnOk1");
    accountInput2 = FindPart<ph::InputField>("accountInput2");
    emailInput2 = FindPart<ph::InputField>("emailInput2");
    nameInput = FindPart<ph::InputField>("nameInput");
    btnOk2 = FindPart<ph::Button>("btnOk2");
    koreanIcon = FindPart<ph::UiImage>("koreanIcon");
    txtKoreanEmail = FindPart<ph::Text>("txtKoreanEmail");
    spKakao = FindPart<ph::UiImage>("spKakao");
    spNaver = FindPart<ph::UiImage>("spNaver");
    gaRedeemSuccess = FindPart("gaRedeemSuccess");
    btnCloseWallet = FindPart<ph::Button>("btnCloseWallet");
    btnGetIt = FindPart<ph::Button>("btnGetIt");
    btnCloseRedeem = FindPart<ph::Button>("btnCloseRedeem");
    btnWithDraw = FindPart<ph::Button>("btnWithDraw");
}
