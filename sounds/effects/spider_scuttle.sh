# A spider scuttling: a flurry of tiny ticks.
tone a.wav 0.02 3000 sine 0.015
silence gap.wav 0.035
join t.wav a.wav gap.wav a.wav gap.wav a.wav gap.wav a.wav gap.wav a.wav gap.wav a.wav
shape s.wav t.wav highpass 1500
finish s.wav -16
