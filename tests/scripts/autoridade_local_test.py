"""The local test authority (tests/support/peers/cte_sefaz.py), which the
README's first CT-e runs, stamps its protocols with São Paulo's time and that
zone's offset whatever the machine's zone is: the instant is the true one, so a
protocol never lands hours after the CT-e it authorises.
"""
import datetime
import os
import sys
import time
import unittest
import zoneinfo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'peers'))
import cte_sefaz  # noqa: E402


class Fuso(unittest.TestCase):
    def tearDown(self):
        os.environ['TZ'] = 'America/Sao_Paulo'
        time.tzset()

    def test_protocolo_no_instante_certo_com_o_deslocamento_de_sao_paulo(self):
        sp = zoneinfo.ZoneInfo('America/Sao_Paulo')
        for maquina in ('UTC', 'America/Sao_Paulo', 'Asia/Tokyo', 'America/New_York'):
            with self.subTest(maquina=maquina):
                os.environ['TZ'] = maquina
                time.tzset()
                antes = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
                texto = cte_sefaz.agora()
                depois = datetime.datetime.now(datetime.timezone.utc)
                self.assertRegex(texto, r'^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[-+]\d\d:\d\d$')
                instante = datetime.datetime.fromisoformat(texto)
                self.assertTrue(antes <= instante <= depois, (texto, antes, depois))
                self.assertEqual(instante.utcoffset(), sp.utcoffset(instante.replace(tzinfo=None)))


if __name__ == '__main__':
    unittest.main()
