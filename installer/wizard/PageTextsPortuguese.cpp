/*
 * Defines the Portuguese wizard texts as a table keyed by (page or dialog id, control id), holding
 * the raw text before macro expansion. Its layout matches the Italian and Dutch tables: titles
 * under control 0, pages and the 101 and 111 dialogs by id, and navigation captions under page 0.
 * PageText falls back to English for any key this table lacks, and OwnPageText returns nothing for
 * it.
 */
#include "wizard/PageTextTables.h"

// Returns the Portuguese table by const reference to a function-local static. The static is
// created on the first call and reused afterwards, so the reference stays valid for the rest of
// the program.
const PageTextTable& PortuguesePageTexts()
{
    // The static is initialized only once, even if the first calls come from several threads.
    // Wrapped literals are joined with no separator, so each piece before a break ends in a space:
    // "(64 bits) no " followed by "seu computador." Macro names such as {ProductName} or {CopyDir}
    // must match the names ExpandedPageText expands. The "&" shortcut letters on page 0
    // ("&Voltar", "&Avançar", "&Concluir") are V, A and C, which are all different.
    static const PageTextTable t = {
        {{108, 0}, "Instalação da Velmora - Bem-vindo"},
        {{108, 1013}, "Instalação do {AppName}"},
        {{108, 1086}, "Obrigado por escolher a Velmora Software!"},
        {{108, 1093}, "Idioma do aplicativo:"},
        {{108, 1026}, "Este programa instalará o Velmora {ProductName} {ProductVersion} {Edition} (64 bits) no "
                      "seu computador."},
        {{108, 1040}, "Clique em Cancelar para sair da instalação.\nClique em Avançar para continuar."},
        {{108, 1018}, "Ajuda da linha de comando"},
        {{108, 1010}, "Aviso de direitos autorais"},
        {{108, 1039}, "Este programa está protegido pela lei de direitos autorais. Não é permitido reproduzi-lo "
                      "ou distribuí-lo, no todo ou em parte, sem a permissão da Velmora Software."},
        {{122, 0}, "Instalação da Velmora - Bem-vindo"},
        {{122, 1013}, "Instalação do {AppName}"},
        {{122, 1026}, "É necessário um sistema de 64 bits para instalar esta versão do {ProductName}. Visite o "
                      "nosso site e baixe a versão de 32 bits para instalar o {ProductName} neste computador:"},
        {{122, 1040}, "Clique em Cancelar para sair da instalação."},
        {{122, 1091}, "Baixar a versão de 32 bits..."},
        {{103, 0}, "Instalação da Velmora - Informações do produto"},
        {{103, 1013}, "Informações do produto"},
        {{100, 0}, "Instalação da Velmora - Contrato de licença do usuário"},
        {{100, 1013}, "Contrato de licença: termos e condições de uso"},
        {{100, 1041}, "Você aceita todos os termos deste contrato de licença do usuário?"},
        {{100, 1012}, "Sim, aceito todos os termos"},
        {{102, 0}, "Instalação da Velmora - Pasta de destino"},
        {{102, 1013}, "Pasta de destino"},
        {{102, 1010}, "Pasta de destino"},
        {{102, 1026}, "O {AppName} será instalado na pasta a seguir."},
        {{102, 1027}, "Para instalar em outra pasta, clique em Procurar e selecione outra pasta. Você também "
                      "pode digitar uma nova pasta no campo abaixo. Se a pasta não existir, ela será criada."},
        {{102, 1015}, "Procurar..."},
        {{102, 1040}, "Clique em Voltar para retornar à tela anterior.\nClique em Avançar para iniciar a "
                      "instalação."},
        {{104, 0}, "Instalação da Velmora - Instalando..."},
        {{104, 1013}, "Instalando o {AppName}..."},
        {{105, 0}, "Instalação da Velmora - Instalação concluída com êxito"},
        {{105, 1013}, "Instalação concluída com êxito!"},
        {{105, 1026}, "Parabéns! O {AppName} foi instalado com êxito no seu computador."},
        {{105, 1014}, "&Criar um atalho na área de trabalho"},
        {{105, 1015}, "&Iniciar o aplicativo"},
        {{105, 1020}, "Visite o nosso &site..."},
        {{105, 1010}, "Recomendação"},
        {{105, 1027}, "Recomendamos que você faça uma cópia de segurança deste arquivo de instalação ou o "
                      "mantenha no disco rígido. O programa de instalação precisará dele se você tiver de "
                      "reparar a instalação no futuro."},
        {{110, 0}, "Instalação da Velmora - Reparo concluído com êxito"},
        {{110, 1013}, "Reparo da instalação concluído com êxito!"},
        {{110, 1026}, "Parabéns! A instalação do {AppName} foi reparada com êxito!"},
        {{110, 1040}, "Clique em Concluir para fechar esta janela."},
        {{106, 0}, "Instalação da Velmora - Erro durante a instalação"},
        {{106, 1013}, "Erro durante a instalação"},
        {{106, 1026}, "Desculpe! Ocorreram erros durante a instalação do {ProductName}."},
        {{106, 1010}, "Erros frequentes"},
        {{106, 1030}, "O volume (unidade) de destino não tem espaço livre suficiente. Exclua alguns arquivos "
                      "para liberar espaço e tente novamente."},
        {{106, 1031}, "O volume de destino não permite gravação (por exemplo, é somente leitura)."},
        {{106, 1032}, "Foi indicado um nome de subpasta inválido ou já em uso. Verifique se nenhum arquivo "
                      "existente tem o mesmo nome de uma das subpastas do caminho de instalação indicado. Se "
                      "for o caso, altere o nome da subpasta e tente novamente."},
        {{106, 1040}, "Clique em Voltar para retornar à tela anterior e tentar novamente.\nClique em Concluir "
                      "para sair da instalação."},
        {{107, 0}, "Instalação da Velmora - Instalação interrompida pelo usuário"},
        {{107, 1013}, "Instalação interrompida"},
        {{107, 1026}, "Você optou por interromper a instalação. O aplicativo foi instalado apenas em parte e não "
                      "pode ser executado. NÃO tente iniciar o aplicativo, mesmo que um atalho já tenha sido "
                      "criado."},
        {{107, 1040}, "Clique em Voltar para retornar à tela anterior e tentar novamente (se você interrompeu "
                      "a instalação por engano).\nClique em Concluir para sair da instalação (remova os "
                      "arquivos copiados em parte, se necessário)."},
        {{111, 0}, " Sair da instalação"},
        {{111, 1001}, "A instalação não está concluída. Se você sair da instalação agora, o aplicativo não será "
                      "instalado."},
        {{111, 1002}, "Você pode executar o programa de instalação mais tarde para concluir a instalação."},
        {{111, 1003}, "Para continuar a instalação, clique em Retomar.  Para sair do programa de instalação, "
                      "clique em Sair da instalação."},
        {{111, 1}, "Retomar"},
        {{111, 2}, "Sair da instalação"},
        {{101, 0}, "ERRO : Cópia de arquivo"},
        {{101, 1002}, "Ocorreu um erro ao copiar o arquivo:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "Para a pasta :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Verifique se o arquivo não está em uso (aplicativo em execução) e se a unidade "
                      "{TargetDrive} não está cheia ou somente leitura."},
        {{101, 4}, "Repetir"},
        {{101, 2}, "Anular"},
        {{101, 5}, "Ignorar"},
        {{101, 6}, "Ignorar tudo"},
        {{0, 12323}, "< &Voltar"},
        {{0, 12324}, "&Avançar >"},
        {{0, 12325}, "&Concluir"},
        {{0, 2}, "Cancelar"},
    };
    // The returned reference is the static table itself, not a copy.
    return t;
}
