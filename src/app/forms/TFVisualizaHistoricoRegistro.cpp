/*
 * Builds a small tool window around a read-only memo bound to the field informacoes of the data
 * source it is given, with a footer naming the closing key. QDialog itself handles Esc.
 */
#include "app/forms/TFVisualizaHistoricoRegistro.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/TDBMemoC.h"

namespace app::forms {

TFVisualizaHistoricoRegistro::TFVisualizaHistoricoRegistro(kit::TDataSource& fonte, QWidget* parent)
    : QDialog(parent, Qt::Tool), dbmHistorico(new kit::TDBMemoC(this)) {
  setWindowTitle("Visualizar");
  resize(560, 420);
  auto* l = new QVBoxLayout(this);
  dbmHistorico->setObjectName("dbmHistorico");
  dbmHistorico->setProperty("dataField", "informacoes");
  // Long lines stay whole and scroll sideways, keeping the entry's own line layout.
  dbmHistorico->setLineWrapMode(QPlainTextEdit::NoWrap);
  l->addWidget(dbmHistorico);
  auto* rodape = new QLabel("Pressione ESC para Sair", this);
  rodape->setAlignment(Qt::AlignCenter);
  rodape->setStyleSheet("background: white;");
  l->addWidget(rodape);
  dbmHistorico->SetDataSource(&fonte);
  dbmHistorico->setReadOnly(true);
}

}  // namespace app::forms
