"""The CT-e reception and status services of the local HTTPS peer.

Checks each request as the authority does (SOAP 1.2 envelope without header,
body element and action of the service, Base64 + gzip, the document against
its schema and its modal schema, the signature with xmlsec1 against the test
CA, the key's check digit, the environment, a key already authorised, a number
authorised under another key) and answers with retCTe / retCTeOS /
retConsStatServCTe. Every reply is validated against its official schema
before it is sent; an invalid one is written to LOG.invalidas (the tests fail
on it) and answered with HTTP 599.

Authorised keys are kept with their digest and protocol (and written to
LOG.autorizados as JSON lines), so that later services can answer queries.
Registered events are written to LOG.eventos as JSON lines: key, kind,
sequence, protocol and a correction letter's corrections (group, field, value,
item). An event of a kind and sequence already registered for the key is
refused 631 (duplicate event), whatever its content.

Failures on request, by the query parameter "falha" of the service address:
  fault-antes / fault-depois     HTTP 500 with a SOAP fault
  vazio-antes / vazio-depois     HTTP 200 with an empty body
  naoxml-antes / naoxml-depois   HTTP 200 with a text that is not XML
  mudo-antes / mudo-depois       no reply at all: the connection stays silent
                                 until the client gives up (its time-out)
  reset-antes / reset-depois     the connection closed without a reply
  digval                         authorised with another digVal
  outra-chave                    a protocol for another key
  outro-ambiente                 a protocol of the other environment
  nao-consta                     (query) every key unknown, as before its authorisation
  fora-prazo                     authorised out of time (150)
  segurar                        authorised (or the event registered), recorded, then
                                 the reply held until the test writes LOG.liberar (at
                                 most two minutes)
  motivo-longo                   (event) rejected with a reason of more than 500
                                 characters, most of them of two bytes: past the
                                 reply schema's 255 on purpose, so that the client's
                                 own bound shows; that reply alone is sent unchecked
"-antes" fails before the authorisation is recorded, "-depois" after.

The query parameter "espera" (milliseconds, at most 10000) of the reception's
address holds every reply of that service that long after the authority decided:
a slow authority, whose answer arrives while a second station may act.

As the authority does, a number (state, CNPJ, model, series, number) is authorised
once: a second key for it is refused 539 naming the authorised key, the same key
is refused 204. The protocol query answers in the national manual's wording
("Autorizado o Uso do CTe"), not in the reception's.
"""
import base64
import copy
import datetime
import json
import os
import random
import socket
import subprocess
import tempfile
import threading
import time
import zlib
import zoneinfo
from urllib.parse import parse_qs, urlparse

from lxml import etree

NS = 'http://www.portalfiscal.inf.br/cte'
SOAP12 = 'http://www.w3.org/2003/05/soap-envelope'
DS = 'http://www.w3.org/2000/09/xmldsig#'
WSDL = NS + '/wsdl/'
LIMITE = 1024 * 1024
# The protocol query's reasons as the national manual writes them.
CONSULTA_AUTORIZADO = 'Autorizado o Uso do CTe'
CONSULTA_CANCELADO = 'Cancelamento de CTe homologado'
ESPERA_MAXIMA = 10.0
# 594 characters, 807 bytes in UTF-8.
MOTIVO_LONGO = 'Rejeição: Erro não catalogado: ' + 'nº ação ' * 70 + 'fim'

PARSER = etree.XMLParser(resolve_entities=False, no_network=True, load_dtd=False, huge_tree=False,
                         remove_blank_text=False)

MODAIS = {'rodo': 'cteModalRodoviario_v4.00.xsd', 'rodoOS': 'cteModalRodoviarioOS_v4.00.xsd',
          'aereo': 'cteModalAereo_v4.00.xsd', 'aquav': 'cteModalAquaviario_v4.00.xsd',
          'duto': 'cteModalDutoviario_v4.00.xsd', 'ferrov': 'cteModalFerroviario_v4.00.xsd',
          'multimodal': 'cteMultiModal_v4.00.xsd'}

SERVICOS = {
    'CTe': ('CTeRecepcaoSincV4', '/cteRecepcao', 'CTe', 'cte_v4.00.xsd', 'retCTe', 'retCTe_v4.00.xsd',
            'cteRecepcaoResult'),
    'CTeOS': ('CTeRecepcaoOSV4', '/cteRecepcaoOS', 'CTeOS', 'cteOS_v4.00.xsd', 'retCTeOS',
              'retCTeOS_v4.00.xsd', 'cteRecepcaoOSResult'),
}


# Event code -> group element (and schema) the event carries.
GRUPOS_EVENTO = {
    '110110': 'evCCeCTe', '110111': 'evCancCTe', '110113': 'evEPECCTe', '110160': 'evRegMultimodal',
    '110170': 'evGTV', '110180': 'evCECTe', '110181': 'evCancCECTe', '110190': 'evIECTe', '110191': 'evCancIECTe',
    '110300': 'evVincPgto', '110301': 'evCancVincPgto', '610110': 'evPrestDesacordo',
    '610111': 'evCancPrestDesacordo',
}
NOMES_EVENTO = {'110110': 'Carta de Correcao', '110111': 'Cancelamento', '110113': 'EPEC',
                '610110': 'Prestacao do Servico em Desacordo'}


# The registry query of this CNPJ finds two registrations (two establishments'
# state registrations in SP), the second one closed.
CNPJ_DOIS_CADASTROS = '33444555000102'
CADASTROS_DOIS = [
    ((('IE', '111222333444'), ('CNPJ', CNPJ_DOIS_CADASTROS), ('UF', 'SP'), ('cSit', '1'), ('indCredNFe', '1'),
      ('indCredCTe', '2'), ('xNome', 'Logística Ação & Cia Ltda'), ('xFant', 'Ação Cargas'),
      ('xRegApur', 'NORMAL - REGIME PERIÓDICO DE APURAÇÃO'), ('CNAE', '4930202'), ('dIniAtiv', '2010-03-15'),
      ('dUltSit', '2019-07-01'), ('IEUnica', '111222333444'), ('IEAtual', '111222333444')),
     (('xLgr', 'Rua das Flores'), ('nro', '100'), ('xCpl', 'Galpão 2'), ('xBairro', 'Centro'), ('cMun', '3550308'),
      ('xMun', 'São Paulo'), ('CEP', '01310100'))),
    ((('IE', '555666777888'), ('CNPJ', CNPJ_DOIS_CADASTROS), ('UF', 'SP'), ('cSit', '0'), ('indCredNFe', '0'),
      ('indCredCTe', '0'), ('xNome', 'Logística Ação & Cia Ltda'), ('CNAE', '5211701'), ('dIniAtiv', '2012-01-02'),
      ('dUltSit', '2021-11-30'), ('dBaixa', '2021-11-30'), ('IEAtual', '111222333444')),
     (('xLgr', 'Avenida Brasil'), ('nro', 'S/N'), ('xBairro', 'Jardim América'), ('cMun', '3509502'),
      ('xMun', 'Campinas'), ('CEP', '13070000'))),
]


class Rejeicao(Exception):
    def __init__(self, cstat, motivo, chave=''):
        super().__init__(motivo)
        self.cstat, self.motivo, self.chave = cstat, motivo, chave


class FalhaSoap(Exception):
    pass


# The authority's own time, whatever the machine's zone: São Paulo's, with the
# offset that zone has at that instant.
FUSO = zoneinfo.ZoneInfo('America/Sao_Paulo')


def agora():
    return datetime.datetime.now(FUSO).replace(microsecond=0).isoformat()


def digito(chave43):
    soma, peso = 0, 2
    for c in reversed(chave43):
        soma += int(c) * peso
        peso = 2 if peso == 9 else peso + 1
    r = soma % 11
    return '0' if r <= 1 else str(11 - r)


class Sefaz:
    def __init__(self, pasta, ca, tpamb, checar, log):
        self.ca, self.tpamb, self.checar, self.log = ca, tpamb, checar, log
        self.lock = threading.Lock()
        self.autorizados = {}
        self.numeros = {}
        self.seq = 0
        self.schemas = {}
        nomes = set(MODAIS.values()) | {s[3] for s in SERVICOS.values()} | {s[5] for s in SERVICOS.values()}
        nomes |= {'consStatServCTe_v4.00.xsd', 'retConsStatServCTe_v4.00.xsd'}
        nomes |= {'consSitCTe_v4.00.xsd'}
        nomes |= {'eventoCTe_v4.00.xsd', 'retEventoCTe_v4.00.xsd'} | {g + '_v4.00.xsd' for g in GRUPOS_EVENTO.values()}
        # The query reply carries each event as a procEventoCTe of its own
        # inside the reply's wrapper, which the reply schema checks only when
        # the processed-event schema is loaded beside it.
        combinado = os.path.join(tempfile.mkdtemp(prefix='cte-sefaz-'), 'retConsSitComEventos.xsd')
        with open(combinado, 'w', encoding='utf-8') as f:
            f.write('<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="%s" '
                    'elementFormDefault="qualified"><xs:include schemaLocation="%s"/>'
                    '<xs:include schemaLocation="%s"/></xs:schema>' %
                    (NS, os.path.join(pasta, 'retConsSitCTe_v4.00.xsd'),
                     os.path.join(pasta, 'procEventoCTe_v4.00.xsd')))
        self.schemas['retConsSitCTe+procEventoCTe'] = etree.XMLSchema(etree.parse(combinado, PARSER))
        # Events registered per key: (tpEvento, nSeqEvento) -> record.
        self.eventos = {}
        self.cancelados = set()
        # Voided ranges: (CNPJ, model, series, first, last).
        self.inutilizadas = set()
        # Lots received: nRec -> {'chaves': [...], 'consultas': n}.
        self.lotes = {}
        for n in nomes:
            self.schemas[n] = etree.XMLSchema(etree.parse(os.path.join(pasta, n), PARSER))

    # ---- SOAP ----
    def envelope(self, h, servico, acao):
        try:
            raiz = etree.fromstring(h.corpo, PARSER)
        except etree.XMLSyntaxError as e:
            raise FalhaSoap('envelope ilegivel: %s' % e)
        if raiz.tag != '{%s}Envelope' % SOAP12:
            raise FalhaSoap('nao e um envelope SOAP 1.2: %s' % raiz.tag)
        if raiz.find('{%s}Header' % SOAP12) is not None:
            raise FalhaSoap('cabecalho SOAP nao esperado')
        corpo = raiz.find('{%s}Body' % SOAP12)
        if corpo is None or len(corpo) != 1:
            raise FalhaSoap('corpo SOAP ausente')
        dados = corpo[0]
        if dados.tag != '{%s%s}cteDadosMsg' % (WSDL, servico):
            raise FalhaSoap('elemento do corpo inesperado: %s' % dados.tag)
        esperada = WSDL + servico + acao
        recebida = (h.headers.get('SOAPAction') or '').strip('"')
        tipo = h.headers.get('Content-Type') or ''
        if recebida != esperada and ('action="%s"' % esperada) not in tipo:
            raise FalhaSoap('acao inesperada: %s' % recebida)
        return dados

    def responder(self, h, resultado, servico, xml, schema, conferir=True):
        texto = etree.tostring(xml, encoding='unicode')
        try:
            if conferir:
                self.schemas[schema].assertValid(xml)
        except etree.DocumentInvalid as e:
            with open(self.log + '.invalidas', 'a', encoding='utf-8') as f:
                f.write(json.dumps({'schema': schema, 'erro': str(e), 'xml': texto}) + '\n')
            h.responder(599, 'RESPOSTA INVALIDA: %s' % e, 'text/plain')
            return
        corpo = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                 '<%s xmlns="%s%s">%s</%s></soap:Body></soap:Envelope>' % (SOAP12, resultado, WSDL, servico, texto,
                                                                          resultado))
        h.responder(200, corpo)

    # ---- reception ----
    def ret(self, raiz, cstat, motivo, prot=None):
        r = etree.Element('{%s}%s' % (NS, raiz), nsmap={None: NS})
        r.set('versao', '4.00')
        for nome, valor in (('tpAmb', self.tpamb), ('cUF', '35'), ('verAplic', 'SP-CTe-PEER'), ('cStat', cstat),
                            ('xMotivo', motivo)):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        if prot is not None:
            r.append(prot)
        return r

    def prot(self, chave, cstat, motivo, nprot=None, dh=None, digval=None, tpamb=None):
        p = etree.Element('{%s}protCTe' % NS)
        p.set('versao', '4.00')
        inf = etree.SubElement(p, '{%s}infProt' % NS)
        if nprot:
            inf.set('Id', 'CTe' + nprot)
        campos = [('tpAmb', tpamb or self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('chCTe', chave),
                  ('dhRecbto', dh or agora())]
        if nprot:
            campos.append(('nProt', nprot))
        if digval:
            campos.append(('digVal', digval))
        campos += [('cStat', cstat), ('xMotivo', motivo)]
        for nome, valor in campos:
            etree.SubElement(inf, '{%s}%s' % (NS, nome)).text = valor
        return p

    def documento(self, dados, raiz, schema):
        try:
            zipado = base64.b64decode((dados.text or '').strip(), validate=True)
            d = zlib.decompressobj(16 + zlib.MAX_WBITS)
            bruto = d.decompress(zipado, LIMITE)
            if d.unconsumed_tail or not d.eof:
                raise ValueError('conteudo incompleto ou grande demais')
        except (ValueError, zlib.error) as e:
            raise Rejeicao('244', 'Rejeição: Falha na descompactação da área de dados: %s' % e)
        try:
            doc = etree.fromstring(bruto, PARSER)
        except etree.XMLSyntaxError as e:
            raise Rejeicao('215', 'Rejeição: Falha no schema XML: %s' % e)
        if doc.tag != '{%s}%s' % (NS, raiz):
            raise Rejeicao('215', 'Rejeição: Falha no schema XML: raiz %s' % doc.tag)
        if not self.schemas[schema].validate(doc):
            raise Rejeicao('215', 'Rejeição: Falha no schema XML do CT-e: %s' %
                           str(self.schemas[schema].error_log.last_error)[:200])
        modal = doc.find('{%s}infCte/{%s}infModal' % (NS, NS))
        if modal is not None and len(modal):
            elem = modal[0]
            nome = etree.QName(elem).localname
            if nome in MODAIS:
                copia = etree.fromstring(etree.tostring(elem), PARSER)
                if not self.schemas[MODAIS[nome]].validate(copia):
                    raise Rejeicao('215', 'Rejeição: Falha no schema XML do modal: %s' %
                                   str(self.schemas[MODAIS[nome]].error_log.last_error)[:200])
        return doc, bruto

    def assinatura_confere(self, bruto):
        with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as f:
            f.write(bruto)
            nome = f.name
        try:
            r = subprocess.run(['xmlsec1', '--verify', '--trusted-pem', self.ca, '--id-attr:Id', 'infCte', nome],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            return r.returncode == 0
        finally:
            os.unlink(nome)

    def autorizar(self, chave, numero, digval):
        self.seq += 1
        nprot = '135%012d' % (int(time.time()) % 10 ** 6 * 1000 + self.seq)
        reg = {'chave': chave, 'numero': numero, 'digVal': digval, 'nProt': nprot, 'dhRecbto': agora()}
        self.autorizados[chave] = reg
        self.numeros[numero] = chave
        with open(self.log + '.autorizados', 'a', encoding='utf-8') as f:
            f.write(json.dumps(reg) + '\n')
        return reg

    def falhar(self, h, falha):
        if falha.startswith('fault'):
            h.responder(500, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                              '<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>'
                              '<soap:Reason><soap:Text xml:lang="pt">Falha no servidor</soap:Text></soap:Reason>'
                              '</soap:Fault></soap:Body></soap:Envelope>') % SOAP12)
        elif falha.startswith('vazio'):
            h.responder(200, b'')
        elif falha.startswith('naoxml'):
            h.responder(200, 'Servico indisponivel', 'text/html')
        elif falha.startswith('mudo'):
            h.silenciar()
        elif falha.startswith('reset'):
            h.close_connection = True
            try:
                h.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        else:
            return False
        return True

    def segurar(self):
        limite = time.time() + 120
        while not os.path.exists(self.log + '.liberar') and time.time() < limite:
            time.sleep(0.05)

    @staticmethod
    def esperar(h):
        try:
            ms = float(parse_qs(urlparse(h.path).query).get('espera', ['0'])[0])
        except ValueError:
            ms = 0
        if ms > 0:
            time.sleep(min(ms / 1000.0, ESPERA_MAXIMA))

    def recepcao(self, h, tipo):
        servico, acao, raiz, schema, retraiz, retschema, resultado = SERVICOS[tipo]
        falha = parse_qs(urlparse(h.path).query).get('falha', [''])[0]
        if falha.endswith('-antes') and self.falhar(h, falha):
            return
        try:
            dados = self.envelope(h, servico, acao)
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        try:
            doc, bruto = self.documento(dados, raiz, schema)
            inf = doc.find('{%s}infCte' % NS)
            chave = (inf.get('Id') or '')[3:]
            if len(chave) != 44 or not chave.isdigit() or digito(chave[:43]) != chave[43]:
                raise Rejeicao('253', 'Rejeição: Digito Verificador da chave de acesso composta inválida')
            if self.checar and not self.assinatura_confere(bruto):
                raise Rejeicao('297', 'Rejeição: Assinatura difere do calculado', chave)
            if inf.findtext('{%s}ide/{%s}tpAmb' % (NS, NS)) != self.tpamb:
                raise Rejeicao('252', 'Rejeição: Ambiente informado diverge do Ambiente de recebimento', chave)
            digval = doc.findtext('{%s}Signature/{%s}SignedInfo/{%s}Reference/{%s}DigestValue' % (DS, DS, DS, DS))
            numero = chave[0:2] + chave[6:25] + chave[25:34]
            with self.lock:
                anterior = self.autorizados.get(chave)
                if anterior:
                    raise Rejeicao('204', 'Rejeição: Duplicidade de CT-e [nProt:%s][dhAut:%s]' %
                                   (anterior['nProt'], anterior['dhRecbto']), chave)
                outra = self.numeros.get(numero)
                if outra:
                    o = self.autorizados[outra]
                    raise Rejeicao('539', 'Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso '
                                          '[chCTe: %s][nProt:%s][dhAut:%s]' % (outra, o['nProt'], o['dhRecbto']),
                                   chave)
                reg = self.autorizar(chave, numero, digval)
        except Rejeicao as r:
            self.esperar(h)
            prot = self.prot(r.chave, r.cstat, r.motivo) if r.chave else None
            self.responder(h, resultado, servico, self.ret(retraiz, '104' if prot is not None else r.cstat,
                                                           'Arquivo processado' if prot is not None else r.motivo,
                                                           prot), retschema)
            return
        self.esperar(h)
        if falha.endswith('-depois') and self.falhar(h, falha):
            return
        if falha == 'segurar':
            self.segurar()
        chave_prot = chave
        if falha == 'outra-chave':
            base = chave[:25] + '%09d' % ((int(chave[25:34]) + 1) % 10 ** 9) + chave[34:43]
            chave_prot = base + digito(base)
        if falha == 'digval':
            digval = base64.b64encode(b'\x01' * 20).decode()
        outro_amb = ('2' if self.tpamb == '1' else '1') if falha == 'outro-ambiente' else None
        cstat, motivo = ('150', 'Autorizado o uso do CT-e, concedido fora de prazo') if falha == 'fora-prazo' else \
            ('100', 'Autorizado o uso do CT-e')
        prot = self.prot(chave_prot, cstat, motivo, reg['nProt'], reg['dhRecbto'], digval, outro_amb)
        self.responder(h, resultado, servico, self.ret(retraiz, '104', 'Arquivo processado', prot), retschema)

    # ---- status ----
    def status(self, h):
        servico = 'CTeStatusServicoV4'
        try:
            dados = self.envelope(h, servico, '/cteStatusServicoCT')
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        cstat, motivo = '107', 'Serviço em Operação'
        pedido = dados[0] if len(dados) else None
        if pedido is None or not self.schemas['consStatServCTe_v4.00.xsd'].validate(pedido):
            cstat, motivo = '215', 'Rejeição: Falha no schema XML'
        r = etree.Element('{%s}retConsStatServCTe' % NS, nsmap={None: NS})
        r.set('versao', '4.00')
        for nome, valor in (('tpAmb', self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('cStat', cstat),
                            ('xMotivo', motivo), ('cUF', '35'), ('dhRecbto', agora()), ('tMed', '1')):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        self.responder(h, 'cteStatusServicoCTResult', servico, r, 'retConsStatServCTe_v4.00.xsd')

    # ---- event reception ----
    def ret_evento(self, cstat, motivo, chave='', tipo='', seq='', nprot=None):
        r = etree.Element('{%s}retEventoCTe' % NS, nsmap={None: NS})
        r.set('versao', '4.00')
        inf = etree.SubElement(r, '{%s}infEvento' % NS)
        if nprot:
            inf.set('Id', 'ID' + nprot)
        campos = [('tpAmb', self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('cOrgao', '35'), ('cStat', cstat),
                  ('xMotivo', motivo)]
        if chave:
            campos.append(('chCTe', chave))
        if nprot:
            campos += [('tpEvento', tipo), ('xEvento', NOMES_EVENTO.get(tipo, 'Evento do CT-e')),
                       ('nSeqEvento', str(int(seq))), ('dhRegEvento', agora()), ('nProt', nprot)]
        for nome, valor in campos:
            etree.SubElement(inf, '{%s}%s' % (NS, nome)).text = valor
        return r

    def evento_assinado_confere(self, bruto):
        with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as f:
            f.write(bruto)
            nome = f.name
        try:
            r = subprocess.run(['xmlsec1', '--verify', '--trusted-pem', self.ca, '--id-attr:Id', 'infEvento', nome],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            return r.returncode == 0
        finally:
            os.unlink(nome)

    def evento(self, h):
        servico = 'CTeRecepcaoEventoV4'
        falha = parse_qs(urlparse(h.path).query).get('falha', [''])[0]
        if falha.endswith('-antes') and self.falhar(h, falha):
            return
        try:
            dados = self.envelope(h, servico, '/cteRecepcaoEvento')
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        resposta = None
        try:
            if len(dados) != 1 or dados[0].tag != '{%s}eventoCTe' % NS:
                raise Rejeicao('215', 'Rejeição: Falha no schema XML')
            ev = dados[0]
            if not self.schemas['eventoCTe_v4.00.xsd'].validate(ev):
                raise Rejeicao('215', 'Rejeição: Falha no schema XML: %s' %
                               str(self.schemas['eventoCTe_v4.00.xsd'].error_log.last_error)[:200])
            inf = ev.find('{%s}infEvento' % NS)
            tipo = inf.findtext('{%s}tpEvento' % NS)
            seq = inf.findtext('{%s}nSeqEvento' % NS)
            chave = inf.findtext('{%s}chCTe' % NS)
            grupo_nome = GRUPOS_EVENTO.get(tipo)
            det = inf.find('{%s}detEvento' % NS)
            grupo = det[0] if len(det) else None
            if grupo_nome is None or grupo is None or grupo.tag != '{%s}%s' % (NS, grupo_nome):
                raise Rejeicao('215', 'Rejeição: Falha no schema XML do evento')
            copia = etree.fromstring(etree.tostring(grupo), PARSER)
            esquema = self.schemas[grupo_nome + '_v4.00.xsd']
            if not esquema.validate(copia):
                raise Rejeicao('215', 'Rejeição: Falha no schema XML do evento: %s' %
                               str(esquema.error_log.last_error)[:200])
            # Checked as the signer made it: the envelope's own declarations do
            # not belong to the event.
            avulso = copy.deepcopy(ev)
            etree.cleanup_namespaces(avulso)
            if self.checar and not self.evento_assinado_confere(etree.tostring(avulso)):
                raise Rejeicao('297', 'Rejeição: Assinatura difere do calculado', chave)
            if digito(chave[:43]) != chave[43]:
                raise Rejeicao('236', 'Rejeição: Chave de Acesso inválida (Dígito Verificador)', chave)
            if inf.findtext('{%s}tpAmb' % NS) != self.tpamb:
                raise Rejeicao('252', 'Rejeição: Ambiente informado diverge do Ambiente de recebimento', chave)
            if falha == 'motivo-longo':
                raise Rejeicao('999', MOTIVO_LONGO, chave)
            with self.lock:
                if chave not in self.autorizados and tipo != '110113':
                    raise Rejeicao('217', 'Rejeição: CT-e não consta na base de dados da SEFAZ', chave)
                if chave in self.cancelados:
                    raise Rejeicao('218', 'Rejeição: CT-e já está cancelado na base de dados da SEFAZ', chave)
                lista = self.eventos.setdefault(chave, {})
                if (tipo, int(seq)) in lista:
                    raise Rejeicao('631', 'Rejeição: Duplicidade de evento', chave)
                self.seq += 1
                nprot = '135%012d' % (int(time.time()) % 10 ** 6 * 1000 + self.seq)
                cstat = '136' if tipo == '110113' else '135'
                motivo = ('Evento registrado, mas não vinculado a CT-e' if cstat == '136'
                          else 'Evento registrado e vinculado a CT-e')
                resposta = self.ret_evento(cstat, motivo, chave, tipo, seq, nprot)
                lista[(tipo, int(seq))] = {'evento': etree.tostring(avulso).decode(),
                                           'ret': etree.tostring(resposta).decode()}
                if tipo == '110111':
                    self.cancelados.add(chave)
                correcoes = [[c.findtext('{%s}%s' % (NS, n)) or '' for n in
                              ('grupoAlterado', 'campoAlterado', 'valorAlterado', 'nroItemAlterado')]
                             for c in grupo.findall('{%s}infCorrecao' % NS)]
                with open(self.log + '.eventos', 'a', encoding='utf-8') as f:
                    f.write(json.dumps({'chave': chave, 'tpEvento': tipo, 'nSeqEvento': int(seq), 'nProt': nprot,
                                        'correcoes': correcoes}) + '\n')
        except Rejeicao as r:
            self.responder(h, 'cteRecepcaoEventoResult', servico, self.ret_evento(r.cstat, r.motivo, r.chave),
                           'retEventoCTe_v4.00.xsd', conferir=r.motivo != MOTIVO_LONGO)
            return
        if falha.endswith('-depois') and self.falhar(h, falha):
            return
        if falha == 'segurar':
            self.segurar()
        self.responder(h, 'cteRecepcaoEventoResult', servico, resposta, 'retEventoCTe_v4.00.xsd')

    # ---- protocol query ----
    def consulta(self, h):
        servico = 'CTeConsultaV4'
        falha = parse_qs(urlparse(h.path).query).get('falha', [''])[0]
        if falha.endswith('-antes') and self.falhar(h, falha):
            return
        try:
            dados = self.envelope(h, servico, '/cteConsultaCT')
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        pedido = dados[0] if len(dados) else None
        r = etree.Element('{%s}retConsSitCTe' % NS, nsmap={None: NS})
        r.set('versao', '4.00')
        extra = []
        if pedido is None or not self.schemas['consSitCTe_v4.00.xsd'].validate(pedido):
            cstat, motivo = '215', 'Rejeição: Falha no schema XML'
        else:
            chave = pedido.findtext('{%s}chCTe' % NS)
            with self.lock:
                reg = self.autorizados.get(chave)
                eventos = list(self.eventos.get(chave, {}).values())
                cancelado = chave in self.cancelados
            if reg is None or falha == 'nao-consta':
                cstat, motivo = '217', 'Rejeição: CT-e não consta na base de dados da SEFAZ'
            else:
                cstat, motivo = ('101', CONSULTA_CANCELADO) if cancelado else ('100', CONSULTA_AUTORIZADO)
                digval = reg['digVal'] if falha != 'digval' else base64.b64encode(b'\x01' * 20).decode()
                extra.append(self.prot(chave, '100', CONSULTA_AUTORIZADO, reg['nProt'], reg['dhRecbto'], digval))
                for e in eventos:
                    externo = etree.Element('{%s}procEventoCTe' % NS)
                    externo.set('versao', '4.00')
                    interno = etree.SubElement(externo, '{%s}procEventoCTe' % NS)
                    interno.set('versao', '4.00')
                    interno.append(etree.fromstring(e['evento'].encode(), PARSER))
                    interno.append(etree.fromstring(e['ret'].encode(), PARSER))
                    extra.append(externo)
        for nome, valor in (('tpAmb', self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('cStat', cstat),
                            ('xMotivo', motivo), ('cUF', '35')):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        for x in extra:
            r.append(x)
        if falha.endswith('-depois') and self.falhar(h, falha):
            return
        self.responder(h, 'cteConsultaCTResult', servico, r, 'retConsSitCTe+procEventoCTe')

    # ---- distribution (no official schema: the fields are checked here) ----
    def distribuicao(self, h):
        servico = 'CTeDistribuicaoDFe'
        try:
            raiz = etree.fromstring(h.corpo, PARSER)
            corpo = raiz.find('{%s}Body' % SOAP12)
            if raiz.tag != '{%s}Envelope' % SOAP12 or corpo is None or len(corpo) != 1:
                raise FalhaSoap('envelope')
            if raiz.find('{%s}Header' % SOAP12) is not None:
                raise FalhaSoap('cabecalho SOAP nao esperado')
            interesse = corpo[0]
            if interesse.tag != '{%s%s}cteDistDFeInteresse' % (WSDL, servico) or len(interesse) != 1:
                raise FalhaSoap('corpo %s' % interesse.tag)
            dados = interesse[0]
            if dados.tag != '{%s%s}cteDadosMsg' % (WSDL, servico) or len(dados) != 1:
                raise FalhaSoap('cteDadosMsg')
        except (etree.XMLSyntaxError, FalhaSoap) as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        pedido = dados[0]
        filhos = [etree.QName(f).localname for f in pedido]
        ok = (pedido.tag == '{%s}distDFeInt' % NS and pedido.get('versao') == '1.00' and filhos[0] == 'tpAmb'
              and any(f in ('CNPJ', 'CPF') for f in filhos)
              and any(f in ('distNSU', 'consNSU', 'consChCTe') for f in filhos))
        r = etree.Element('{%s}retDistDFeInt' % NS, nsmap={None: NS})
        r.set('versao', '1.00')
        cstat, motivo = ('138', 'Documento(s) localizado(s)') if ok else ('215', 'Rejeição: Falha no schema XML')
        docs = []
        if ok:
            with self.lock:
                chaves = list(self.autorizados)
                eventos = [e for k in chaves for e in self.eventos.get(k, {}).values()]
            if not chaves:
                cstat, motivo = '137', 'Nenhum documento localizado'
            for n, e in enumerate(eventos[:1]):
                proc = etree.Element('{%s}procEventoCTe' % NS, nsmap={None: NS})
                proc.set('versao', '4.00')
                proc.append(etree.fromstring(e['evento'].encode(), PARSER))
                proc.append(etree.fromstring(e['ret'].encode(), PARSER))
                docs.append(('procEventoCTe_v4.00.xsd', etree.tostring(proc)))
            if chaves:
                # A processed document of an authorised key, its content reduced
                # to what names and places the file.
                k = chaves[0]
                doc = ('<cteProc xmlns="%s" versao="4.00"><CTe><infCte Id="CTe%s" versao="4.00"><ide>'
                       '<dhEmi>2025-03-10T09:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ>'
                       '<IE>110042490114</IE><xNome>Transportadora</xNome></emit></infCte></CTe></cteProc>' % (NS, k))
                docs.append(('procCTe_v4.00.xsd', doc.encode()))
                # Hostile entries: an event Id that is a path, and a bomb.
                docs.append(('procEventoCTe_v4.00.xsd',
                             ('<procEventoCTe xmlns="%s" versao="4.00"><eventoCTe versao="4.00"><infEvento Id="../x">'
                              '<CNPJ>11222333000181</CNPJ><tpEvento>110110</tpEvento></infEvento></eventoCTe>'
                              '</procEventoCTe>' % NS).encode()))
                docs.append(('procCTe_v4.00.xsd', b'<cteProc>' + b' ' * (50 * 1000 * 1000) + b'</cteProc>'))
        for nome, valor in (('tpAmb', self.tpamb), ('verAplic', 'AN-PEER'), ('cStat', cstat), ('xMotivo', motivo),
                            ('dhResp', agora()), ('ultNSU', '%015d' % len(docs)), ('maxNSU', '%015d' % len(docs))):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        if docs:
            lote = etree.SubElement(r, '{%s}loteDistDFeInt' % NS)
            for n, (schema, bruto) in enumerate(docs, 1):
                z = etree.SubElement(lote, '{%s}docZip' % NS)
                z.set('NSU', '%015d' % n)
                z.set('schema', schema)
                c = zlib.compressobj(9, zlib.DEFLATED, 16 + zlib.MAX_WBITS)
                z.text = base64.b64encode(c.compress(bruto) + c.flush()).decode()
        texto = etree.tostring(r, encoding='unicode')
        h.responder(200, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                          '<cteDistDFeInteresseResponse xmlns="%s%s"><cteDistDFeInteresseResult>%s'
                          '</cteDistDFeInteresseResult></cteDistDFeInteresseResponse></soap:Body></soap:Envelope>')
                     % (SOAP12, WSDL, servico, texto))

    # ---- lot reception and receipt query (no official schema for these) ----
    def recepcao_lote(self, h):
        servico = 'CteRecepcao'
        try:
            dados = self.envelope(h, servico, '/cteRecepcaoLote')
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        envi = dados[0] if len(dados) else None
        chaves = []
        cstat, motivo = '103', 'Lote recebido com sucesso'
        if envi is None or envi.tag != '{%s}enviCTe' % NS or not (envi.findtext('{%s}idLote' % NS) or '').isdigit():
            cstat, motivo = '215', 'Rejeição: Falha no schema XML'
        else:
            for doc in envi.findall('{%s}CTe' % NS):
                if not self.schemas['cte_v4.00.xsd'].validate(doc):
                    cstat, motivo = '215', 'Rejeição: Falha no schema XML do CT-e'
                    break
                chave = (doc.find('{%s}infCte' % NS).get('Id') or '')[3:]
                digval = doc.findtext('{%s}Signature/{%s}SignedInfo/{%s}Reference/{%s}DigestValue' % (DS, DS, DS, DS))
                with self.lock:
                    if chave not in self.autorizados:
                        self.autorizar(chave, chave[0:2] + chave[6:34], digval)
                chaves.append(chave)
        r = etree.Element('{%s}retEnviCte' % NS, nsmap={None: NS})
        r.set('versao', '4.00')
        for nome, valor in (('tpAmb', self.tpamb), ('cUF', '35'), ('verAplic', 'SP-CTe-PEER'), ('cStat', cstat),
                            ('xMotivo', motivo)):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        if cstat == '103':
            with self.lock:
                self.seq += 1
                nrec = '351%012d' % self.seq
                self.lotes[nrec] = {'chaves': chaves, 'consultas': 0}
            inf = etree.SubElement(r, '{%s}infRec' % NS)
            for nome, valor in (('nRec', nrec), ('dhRecbto', agora()), ('tMed', '1')):
                etree.SubElement(inf, '{%s}%s' % (NS, nome)).text = valor
        texto = etree.tostring(r, encoding='unicode')
        h.responder(200, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                          '<cteRecepcaoLoteResult xmlns="%s%s">%s</cteRecepcaoLoteResult></soap:Body>'
                          '</soap:Envelope>') % (SOAP12, WSDL, servico, texto))

    def ret_recepcao(self, h):
        servico = 'CteRetRecepcao'
        processando = int(parse_qs(urlparse(h.path).query).get('processando', ['0'])[0])
        try:
            dados = self.envelope(h, servico, '/cteRetRecepcao')
        except FalhaSoap as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        pedido = dados[0] if len(dados) else None
        nrec = pedido.findtext('{%s}nRec' % NS) if pedido is not None else None
        r = etree.Element('{%s}retConsReciCTe' % NS, nsmap={None: NS})
        r.set('versao', '4.00')
        protocolos = []
        with self.lock:
            lote = self.lotes.get(nrec or '')
            if lote is None and (nrec or '').startswith('999') and len(nrec) == 15:
                # A receipt the tests make up: a lot of the key authorised last.
                lote = self.lotes[nrec] = {'chaves': list(self.autorizados)[-1:], 'consultas': 0}
            if lote is None:
                cstat, motivo = '248', 'Rejeição: UF do Recibo diverge da UF autorizadora'
            else:
                lote['consultas'] += 1
                if lote['consultas'] <= processando:
                    cstat, motivo = '105', 'Lote em processamento'
                else:
                    cstat, motivo = '104', 'Lote processado'
                    for k in lote['chaves']:
                        reg = self.autorizados[k]
                        protocolos.append(self.prot(k, '100', 'Autorizado o uso do CT-e', reg['nProt'],
                                                    reg['dhRecbto'], reg['digVal']))
        for nome, valor in (('tpAmb', self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('nRec', nrec or ''),
                            ('cStat', cstat), ('xMotivo', motivo), ('cUF', '35')):
            etree.SubElement(r, '{%s}%s' % (NS, nome)).text = valor
        for p in protocolos:
            r.append(p)
        texto = etree.tostring(r, encoding='unicode')
        h.responder(200, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                          '<cteRetRecepcaoResult xmlns="%s%s">%s</cteRetRecepcaoResult></soap:Body>'
                          '</soap:Envelope>') % (SOAP12, WSDL, servico, texto))

    # ---- taxpayer registry query (the states' NF-e service; no schema here) ----
    def cadastro(self, h):
        nfe = 'http://www.portalfiscal.inf.br/nfe'
        try:
            raiz = etree.fromstring(h.corpo, PARSER)
            corpo = raiz.find('{%s}Body' % SOAP12)
            if raiz.tag != '{%s}Envelope' % SOAP12 or corpo is None or len(corpo) != 1:
                raise FalhaSoap('envelope')
            msg = corpo[0]
            if etree.QName(msg).localname != 'nfeDadosMsg' or len(msg) != 1:
                raise FalhaSoap('corpo')
            pedido = msg[0]
            if etree.QName(pedido).localname == 'nfeDadosMsg' and len(pedido) == 1:
                pedido = pedido[0]
            if pedido.tag != '{%s}ConsCad' % nfe:
                raise FalhaSoap('ConsCad')
        except (etree.XMLSyntaxError, FalhaSoap) as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        inf = pedido.find('{%s}infCons' % nfe)
        doc = inf.findtext('{%s}CNPJ' % nfe) or inf.findtext('{%s}IE' % nfe) or inf.findtext('{%s}CPF' % nfe) or ''
        r = etree.Element('{%s}retConsCad' % nfe, nsmap={None: nfe})
        r.set('versao', '2.00')
        i = etree.SubElement(r, '{%s}infCons' % nfe)
        if doc in ('11222333000181', '110042490114'):
            cstat, motivo = '111', 'Consulta cadastro com uma ocorrência'
        elif doc == CNPJ_DOIS_CADASTROS:
            cstat, motivo = '112', 'Consulta cadastro com mais de uma ocorrência'
        else:
            cstat, motivo = '259', 'Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF'
        consultado = [(n, inf.findtext('{%s}%s' % (nfe, n))) for n in ('IE', 'CNPJ', 'CPF')
                      if inf.findtext('{%s}%s' % (nfe, n)) is not None]
        for nome, valor in [('verAplic', 'SP-CAD-PEER'), ('cStat', cstat), ('xMotivo', motivo),
                            ('UF', inf.findtext('{%s}UF' % nfe) or '')] + consultado[:1] + \
                [('dhCons', agora()), ('cUF', '35')]:
            etree.SubElement(i, '{%s}%s' % (nfe, nome)).text = valor
        if cstat == '111':
            cad = etree.SubElement(i, '{%s}infCad' % nfe)
            for nome, valor in (('IE', '110042490114'), ('CNPJ', '11222333000181'), ('UF', 'SP'), ('cSit', '1'),
                                ('indCredNFe', '1'), ('indCredCTe', '4'), ('xNome', 'Transportadora & Filhos')):
                etree.SubElement(cad, '{%s}%s' % (nfe, nome)).text = valor
        elif cstat == '112':
            for campos, endereco in CADASTROS_DOIS:
                cad = etree.SubElement(i, '{%s}infCad' % nfe)
                for nome, valor in campos:
                    etree.SubElement(cad, '{%s}%s' % (nfe, nome)).text = valor
                ender = etree.SubElement(cad, '{%s}ender' % nfe)
                for nome, valor in endereco:
                    etree.SubElement(ender, '{%s}%s' % (nfe, nome)).text = valor
        texto = etree.tostring(r, encoding='unicode')
        h.responder(200, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                          '<nfeResultMsg xmlns="%s/wsdl/CadConsultaCadastro4">%s</nfeResultMsg></soap:Body>'
                          '</soap:Envelope>') % (SOAP12, nfe, texto))

    # ---- number voiding of the layouts before 4.00 (inutCTe; the official
    # schemas here are those of 4.00, which has no voiding: the request is
    # checked field by field as the older layout lays it out) ----
    CAMPOS_INUT = ('tpAmb', 'xServ', 'cUF', 'ano', 'CNPJ', 'mod', 'serie', 'nCTIni', 'nCTFin', 'xJust')

    def inutilizacao(self, h):
        servico = 'CteInutilizacao'
        try:
            raiz = etree.fromstring(h.corpo, PARSER)
            if raiz.tag != '{%s}Envelope' % SOAP12:
                raise FalhaSoap('nao e um envelope SOAP 1.2')
            cab = raiz.find('{%s}Header/{%s%s}cteCabecMsg' % (SOAP12, WSDL, servico))
            if cab is None or cab.findtext('{%s%s}cUF' % (WSDL, servico)) is None:
                raise FalhaSoap('cabecalho cteCabecMsg com cUF ausente')
            versao_dados = cab.findtext('{%s%s}versaoDados' % (WSDL, servico))
            corpo = raiz.find('{%s}Body' % SOAP12)
            if corpo is None or len(corpo) != 1 or corpo[0].tag != '{%s%s}cteDadosMsg' % (WSDL, servico):
                raise FalhaSoap('corpo cteDadosMsg ausente')
            esperada = WSDL + servico + '/cteInutilizacaoCT'
            recebida = (h.headers.get('SOAPAction') or '').strip('"')
            if recebida != esperada and ('action="%s"' % esperada) not in (h.headers.get('Content-Type') or ''):
                raise FalhaSoap('acao inesperada: %s' % recebida)
            dados = corpo[0]
            if len(dados) != 1 or dados[0].tag != '{%s}inutCTe' % NS:
                raise FalhaSoap('inutCTe ausente')
        except (etree.XMLSyntaxError, FalhaSoap) as e:
            h.registrar({'falha_soap': str(e)})
            self.falhar(h, 'fault')
            return
        pedido = dados[0]
        inf = pedido.find('{%s}infInut' % NS)
        versao = pedido.get('versao') or ''
        campos = {}
        try:
            if versao != versao_dados or versao not in ('2.00', '3.00') or inf is None:
                raise Rejeicao('239', 'Rejeição: Cabeçalho - Versão do arquivo XML não suportada')
            nomes = [etree.QName(c).localname for c in inf]
            if tuple(nomes) != self.CAMPOS_INUT:
                raise Rejeicao('215', 'Rejeição: Falha no schema XML: %s' % ','.join(nomes))
            campos = {etree.QName(c).localname: (c.text or '') for c in inf}
            assinatura = pedido.find('{%s}Signature' % DS)
            if assinatura is None or pedido.index(assinatura) != 1:
                raise Rejeicao('215', 'Rejeição: Falha no schema XML: assinatura ausente')
            ident = inf.get('Id') or ''
            esperado = 'ID%s%s%s%s%s%s' % (campos['cUF'].zfill(2), campos['CNPJ'], campos['mod'].zfill(2),
                                          campos['serie'].zfill(3), campos['nCTIni'].zfill(9),
                                          campos['nCTFin'].zfill(9))
            digitos = all(campos[c].isdigit() for c in ('cUF', 'ano', 'CNPJ', 'mod', 'serie', 'nCTIni', 'nCTFin'))
            if (not digitos or len(campos['ano']) != 2 or len(campos['CNPJ']) != 14 or ident != esperado
                    or campos['xServ'] != 'INUTILIZAR' or not 15 <= len(campos['xJust']) <= 255):
                raise Rejeicao('215', 'Rejeição: Falha no schema XML: campos da inutilização')
            avulso = copy.deepcopy(pedido)
            etree.cleanup_namespaces(avulso)
            if self.checar and not self.assinado_confere(etree.tostring(avulso), 'infInut'):
                raise Rejeicao('297', 'Rejeição: Assinatura difere do calculado')
            if campos['tpAmb'] != self.tpamb:
                raise Rejeicao('252', 'Rejeição: Ambiente informado diverge do Ambiente de recebimento')
            if int(campos['nCTFin']) < int(campos['nCTIni']):
                raise Rejeicao('241', 'Rejeição: Número final menor que o número inicial')
            faixa = (campos['CNPJ'], campos['mod'], campos['serie'], campos['nCTIni'], campos['nCTFin'])
            with self.lock:
                if faixa in self.inutilizadas:
                    raise Rejeicao('682', 'Rejeição: Faixa de numeração já inutilizada')
                self.inutilizadas.add(faixa)
                self.seq += 1
                nprot = '135%012d' % (int(time.time()) % 10 ** 6 * 1000 + self.seq)
            cstat, motivo = '102', 'Inutilização de número homologado'
        except Rejeicao as r:
            cstat, motivo, nprot = r.cstat, r.motivo, None
        r = etree.Element('{%s}retInutCTe' % NS, nsmap={None: NS})
        r.set('versao', versao or '3.00')
        i = etree.SubElement(r, '{%s}infInut' % NS)
        if nprot:
            i.set('Id', 'ID' + nprot)
        valores = [('tpAmb', self.tpamb), ('verAplic', 'SP-CTe-PEER'), ('cStat', cstat), ('xMotivo', motivo),
                   ('cUF', '35')]
        if nprot:
            valores += [(c, campos[c]) for c in ('ano', 'CNPJ', 'mod', 'serie', 'nCTIni', 'nCTFin')]
            valores += [('dhRecbto', agora()), ('nProt', nprot)]
        for nome, valor in valores:
            etree.SubElement(i, '{%s}%s' % (NS, nome)).text = valor
        texto = etree.tostring(r, encoding='unicode')
        h.responder(200, ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                          '<cteInutilizacaoCTResult xmlns="%s%s">%s</cteInutilizacaoCTResult></soap:Body>'
                          '</soap:Envelope>') % (SOAP12, WSDL, servico, texto))

    def assinado_confere(self, bruto, elemento):
        with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as f:
            f.write(bruto)
            nome = f.name
        try:
            r = subprocess.run(['xmlsec1', '--verify', '--trusted-pem', self.ca, '--id-attr:Id', elemento, nome],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            return r.returncode == 0
        finally:
            os.unlink(nome)
