#!/usr/bin/env python3
"""Reads a CNAB remittance file by the field positions the banks publish and checks
its frame: record length (240 or 400) with CR LF, ASCII capitals, record types in
order, consecutive record numbers, trailer counts and value totals, the same
remittance number in the headers. Prints the fields as "key=value" lines; a fault goes
to stderr with exit status 1."""
import sys


class Falha(Exception):
    pass


def campo(reg, de, ate):
    """Positions as the manuals number them: 1-based, both ends included."""
    return reg[de - 1:ate]


def numero(reg, de, ate, nome):
    v = campo(reg, de, ate)
    if not v.isdigit():
        raise Falha(f"{nome} ({de}-{ate}) não numérico: {v!r}")
    return int(v)


def registros(dados, tamanho):
    if not dados.endswith(b"\r\n"):
        raise Falha("arquivo não termina em CR LF")
    linhas = dados[:-2].split(b"\r\n")
    out = []
    for i, linha in enumerate(linhas, 1):
        if b"\r" in linha or b"\n" in linha:
            raise Falha(f"registro {i}: quebra de linha solta")
        if len(linha) != tamanho:
            raise Falha(f"registro {i}: {len(linha)} caracteres, esperado {tamanho}")
        for b in linha:
            if b < 0x20 or b > 0x7E:
                raise Falha(f"registro {i}: caractere fora do ASCII imprimível: {b:#x}")
            if 0x61 <= b <= 0x7A:
                raise Falha(f"registro {i}: letra minúscula")
        out.append(linha.decode("ascii"))
    return out


def cnab240(regs, saida):
    banco = campo(regs[0], 1, 3)
    for i, r in enumerate(regs, 1):
        if campo(r, 1, 3) != banco:
            raise Falha(f"registro {i}: banco {campo(r, 1, 3)} diferente de {banco}")
    h, lh, tl, ta = regs[0], regs[1], regs[-2], regs[-1]
    if campo(h, 4, 8) != "00000":
        raise Falha("header de arquivo: lote 0000 tipo 0 esperado")
    if campo(lh, 4, 8) != "00011" or campo(lh, 9, 9) != "R" or campo(lh, 10, 11) != "01":
        raise Falha("header de lote: lote 0001 tipo 1, operação R, serviço 01 esperados")
    if campo(tl, 4, 8) != "00015":
        raise Falha("trailer de lote: lote 0001 tipo 5 esperado")
    if campo(ta, 4, 8) != "99999":
        raise Falha("trailer de arquivo: lote 9999 tipo 9 esperado")
    if campo(h, 143, 143) != "1":
        raise Falha("header de arquivo: código de remessa 1 esperado")
    remessa = numero(h, 158, 163, "NSA")
    if numero(lh, 184, 191, "número da remessa do lote") != remessa:
        raise Falha("números de remessa diferentes nos headers")
    saida.update({
        "arquivo.banco": banco,
        "arquivo.remessa": str(remessa),
        "arquivo.data": campo(h, 144, 151),
        "arquivo.hora": campo(h, 152, 157),
        "arquivo.versao": campo(h, 164, 166),
        "arquivo.tipoinscricao": campo(h, 18, 18),
        "arquivo.inscricao": campo(h, 19, 32),
        "arquivo.convenio": campo(h, 33, 52),
        "arquivo.conta": campo(h, 53, 72),
        "arquivo.nome": campo(h, 73, 102).rstrip(),
        "arquivo.nomebanco": campo(h, 103, 132).rstrip(),
        "lote.versao": campo(lh, 14, 16),
        "lote.inscricao": campo(lh, 19, 33),
        "lote.convenio": campo(lh, 34, 53),
        "lote.conta": campo(lh, 54, 73),
        "lote.nome": campo(lh, 74, 103).rstrip(),
        "lote.data": campo(lh, 192, 199),
    })
    detalhes = regs[2:-2]
    if len(detalhes) % 3 != 0:
        raise Falha(f"{len(detalhes)} segmentos: esperados grupos P, Q, R")
    total = 0
    for k in range(len(detalhes) // 3):
        p, q, r = detalhes[3 * k:3 * k + 3]
        for j, (seg, letra) in enumerate(((p, "P"), (q, "Q"), (r, "R"))):
            n = 3 * k + j + 1
            if campo(seg, 4, 8) != "00013":
                raise Falha(f"segmento {n}: lote 0001 tipo 3 esperado")
            if numero(seg, 9, 13, "número do registro no lote") != n:
                raise Falha(f"segmento {n}: número {campo(seg, 9, 13)} fora de sequência")
            if campo(seg, 14, 14) != letra:
                raise Falha(f"segmento {n}: {campo(seg, 14, 14)} onde se esperava {letra}")
            if campo(seg, 16, 17) != campo(p, 16, 17):
                raise Falha(f"segmento {n}: código de movimento diferente do segmento P")
        valor = numero(p, 86, 100, "valor do título")
        total += valor
        t = f"titulo.{k + 1}."
        saida.update({
            t + "movimento": campo(p, 16, 17),
            t + "conta": campo(p, 18, 37),
            t + "nossonumero": campo(p, 38, 57),
            t + "carteira": campo(p, 58, 58),
            t + "emissao": campo(p, 59, 62),
            t + "documento": campo(p, 63, 77).rstrip(),
            t + "vencimento": campo(p, 78, 85),
            t + "valor": str(valor),
            t + "especie": campo(p, 107, 108),
            t + "aceite": campo(p, 109, 109),
            t + "dataemissao": campo(p, 110, 117),
            t + "juros.codigo": campo(p, 118, 118),
            t + "juros.data": campo(p, 119, 126),
            t + "juros.valor": str(numero(p, 127, 141, "juros")),
            t + "desconto.codigo": campo(p, 142, 142),
            t + "desconto.data": campo(p, 143, 150),
            t + "desconto.valor": str(numero(p, 151, 165, "desconto")),
            t + "abatimento": str(numero(p, 181, 195, "abatimento")),
            t + "usoempresa": campo(p, 196, 220).rstrip(),
            t + "protesto.codigo": campo(p, 221, 221),
            t + "protesto.prazo": campo(p, 222, 223),
            t + "baixa.codigo": campo(p, 224, 224),
            t + "baixa.prazo": campo(p, 225, 227),
            t + "moeda": campo(p, 228, 229),
            t + "pagador.tipo": campo(q, 18, 18),
            t + "pagador.inscricao": campo(q, 19, 33),
            t + "pagador.nome": campo(q, 34, 73).rstrip(),
            t + "pagador.endereco": campo(q, 74, 113).rstrip(),
            t + "pagador.bairro": campo(q, 114, 128).rstrip(),
            t + "pagador.cep": campo(q, 129, 136),
            t + "pagador.cidade": campo(q, 137, 151).rstrip(),
            t + "pagador.uf": campo(q, 152, 153),
            t + "multa.codigo": campo(r, 66, 66),
            t + "multa.data": campo(r, 67, 74),
            t + "multa.valor": str(numero(r, 75, 89, "multa")),
            t + "mensagem3": campo(r, 100, 139).rstrip(),
            t + "mensagem4": campo(r, 140, 179).rstrip(),
        })
    titulos = len(detalhes) // 3
    if numero(tl, 18, 23, "registros do lote") != len(detalhes) + 2:
        raise Falha(f"trailer de lote: {campo(tl, 18, 23)} registros, o lote tem {len(detalhes) + 2}")
    if numero(tl, 24, 29, "títulos do lote") != titulos:
        raise Falha(f"trailer de lote: {campo(tl, 24, 29)} títulos, o lote tem {titulos}")
    if numero(tl, 30, 46, "valor total do lote") != total:
        raise Falha(f"trailer de lote: total {campo(tl, 30, 46)}, a soma dos títulos é {total}")
    if numero(ta, 18, 23, "lotes do arquivo") != 1:
        raise Falha("trailer de arquivo: um lote esperado")
    if numero(ta, 24, 29, "registros do arquivo") != len(regs):
        raise Falha(f"trailer de arquivo: {campo(ta, 24, 29)} registros, o arquivo tem {len(regs)}")
    saida["titulos"] = str(titulos)
    saida["total"] = str(total)


def digito_bradesco(carteira, nosso):
    pesos = [2, 3, 4, 5, 6, 7]
    soma = sum(int(d) * pesos[i % 6] for i, d in enumerate(reversed(carteira + nosso)))
    resto = soma % 11
    return "0" if resto == 0 else "P" if resto == 1 else str(11 - resto)


def cnab400(regs, saida):
    h, tr = regs[0], regs[-1]
    for i, r in enumerate(regs, 1):
        if numero(r, 395, 400, "sequencial do registro") != i:
            raise Falha(f"registro {i}: sequencial {campo(r, 395, 400)}")
    if campo(h, 1, 11) != "01REMESSA01" or campo(h, 12, 26).rstrip() != "COBRANCA":
        raise Falha("header: identificação de remessa de cobrança esperada")
    if campo(h, 77, 79) != "237" or campo(h, 80, 94).rstrip() != "BRADESCO" or campo(h, 109, 110) != "MX":
        raise Falha("header: banco 237 BRADESCO e MX esperados")
    if campo(tr, 1, 1) != "9" or campo(tr, 2, 394).strip():
        raise Falha("trailer: tipo 9 e brancos esperados")
    saida.update({
        "arquivo.banco": "237",
        "arquivo.empresa": campo(h, 27, 46),
        "arquivo.nome": campo(h, 47, 76).rstrip(),
        "arquivo.data": campo(h, 95, 100),
        "arquivo.remessa": str(numero(h, 111, 117, "sequencial de remessa")),
    })
    total = 0
    for k, d in enumerate(regs[1:-1], 1):
        if campo(d, 1, 1) != "1":
            raise Falha(f"registro {k + 1}: detalhe tipo 1 esperado")
        carteira, nosso, dv = campo(d, 22, 24), campo(d, 71, 81), campo(d, 82, 82)
        if digito_bradesco(carteira[-2:], nosso) != dv:
            raise Falha(f"título {k}: dígito do nosso número {dv}, calculado {digito_bradesco(carteira[-2:], nosso)}")
        valor = numero(d, 127, 139, "valor do título")
        total += valor
        t = f"titulo.{k}."
        saida.update({
            t + "empresa": campo(d, 21, 37),
            t + "controle": campo(d, 38, 62).rstrip(),
            t + "multa.codigo": campo(d, 66, 66),
            t + "multa.valor": str(numero(d, 67, 70, "multa")),
            t + "nossonumero": nosso,
            t + "digito": dv,
            t + "emissaopapeleta": campo(d, 93, 93),
            t + "ocorrencia": campo(d, 109, 110),
            t + "documento": campo(d, 111, 120).rstrip(),
            t + "vencimento": campo(d, 121, 126),
            t + "valor": str(valor),
            t + "especie": campo(d, 148, 149),
            t + "aceite": campo(d, 150, 150),
            t + "dataemissao": campo(d, 151, 156),
            t + "instrucao1": campo(d, 157, 158),
            t + "instrucao2": campo(d, 159, 160),
            t + "juros.valor": str(numero(d, 161, 173, "juros")),
            t + "desconto.data": campo(d, 174, 179),
            t + "desconto.valor": str(numero(d, 180, 192, "desconto")),
            t + "abatimento": str(numero(d, 206, 218, "abatimento")),
            t + "pagador.tipo": campo(d, 219, 220),
            t + "pagador.inscricao": campo(d, 221, 234),
            t + "pagador.nome": campo(d, 235, 274).rstrip(),
            t + "pagador.endereco": campo(d, 275, 314).rstrip(),
            t + "pagador.cep": campo(d, 327, 334),
            t + "mensagem": campo(d, 335, 394).rstrip(),
        })
    saida["titulos"] = str(len(regs) - 2)
    saida["total"] = str(total)


def main():
    with open(sys.argv[1], "rb") as f:
        dados = f.read()
    primeira = dados.find(b"\r\n")
    tamanho = primeira if primeira in (240, 400) else 0
    if not tamanho:
        raise Falha(f"primeiro registro com {primeira} caracteres")
    regs = registros(dados, tamanho)
    saida = {"registros": str(len(regs)), "leiaute": str(tamanho)}
    if tamanho == 240:
        if len(regs) < 7:
            raise Falha("CNAB 240 com menos de 7 registros")
        cnab240(regs, saida)
    else:
        if len(regs) < 3:
            raise Falha("CNAB 400 com menos de 3 registros")
        cnab400(regs, saida)
    for k, v in saida.items():
        print(f"{k}={v}")


if __name__ == "__main__":
    try:
        main()
    except Falha as e:
        print(e, file=sys.stderr)
        sys.exit(1)
