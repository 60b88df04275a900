# The second singing flower's tune: a middle phrase, about two seconds.
tone a.wav 0.4 392.0 sine 0.2
tone b.wav 0.4 440.0 sine 0.2
tone c.wav 0.4 493.9 sine 0.2
tone d.wav 0.8 392.0 sine 0.5
join hum_mid.wav a.wav b.wav c.wav d.wav
finish hum_mid.wav
