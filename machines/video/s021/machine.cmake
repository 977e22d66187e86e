slot_machine(NUMBER 21 FAMILY video)
