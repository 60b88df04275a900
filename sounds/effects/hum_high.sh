# The third singing flower's tune: a high, quick phrase, a little over a second.
tone a.wav 0.25 784.0 sine 0.12
tone b.wav 0.25 659.3 sine 0.12
tone c.wav 0.25 784.0 sine 0.12
tone d.wav 0.5 1046.5 sine 0.3
join hum_high.wav a.wav b.wav c.wav d.wav
finish hum_high.wav
