# The first singing flower's tune: a low hummed phrase, about two seconds.
tone a.wav 0.45 261.6 triangle 0.2
tone b.wav 0.45 329.6 triangle 0.2
tone c.wav 0.45 392.0 triangle 0.2
tone d.wav 0.7 329.6 triangle 0.4
join hum_low.wav a.wav b.wav c.wav d.wav
finish hum_low.wav
